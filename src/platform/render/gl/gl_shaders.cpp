/*
 * GLSL sources for the renderer's five programs: lit meshes, sky, motion blur, particles and
 * interface. Each vertex shader hands its results to the matching fragment shader through out and
 * in variables of the same name. The renderer finds uniforms by name and feeds attributes by
 * location number, so renaming a uniform or moving a location here needs the same change there.
 * The full-screen and particle shaders derive their corners from gl_VertexID and need no corner
 * data.
 */
#include "platform/render/gl/gl_shaders.hpp"

namespace tv::gl::shaders {

// Lighting is worked out per vertex: the meshes are flat-shaded, so every pixel of a face would
// get the same answer, and a software rasterizer spends its time on pixels.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iSurface;  // texture offset xy, env timer, emission
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;  // unit, the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec3 vWorld;
out vec2 vUv;
out vec4 vBase;
out vec3 vLight;
out vec3 vSpecular;
out float vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals through the inverse transpose of rotation times scale, without a matrix inverse.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    // Sky light from above, darker bounce from below.
    vLight = uAmbient * (0.7 + 0.4 * n.y) + uLightColor * diffuse;
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    float specular = diffuse > 0.0 ? pow(max(dot(n, normalize(toEye + toLight)), 0.0), 40.0) * 0.22 : 0.0;
    vSpecular = uLightColor * specular;
    vWorld = world.xyz;
    vUv = aUv + iSurface.xy + vec2(iSurface.z, 0.0);
    vBase = vec4(mix(aColor.rgb, aColor.rgb * iTint.rgb, aColor.a), iTint.a);
    vEmission = iSurface.w;
    gl_Position = uViewProjection * world;
}
)";

// Combines the interpolated light with the texture, then applies fog by distance from the camera.
// Emission fades from lit colour to plain albedo, so at 1 the surface ignores light and shadow. In
// shoulder, values up to 0.8 pass unchanged and larger ones approach 1: an input of 1.0 gives over
// = 1 and 0.8 + 0.2 * 0.5 = 0.9. Fog changes the colour but not the alpha.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vBase;
in vec3 vLight;
in vec3 vSpecular;
in float vEmission;
uniform sampler2D uTexture;
uniform bool uTextured;  // plain batches skip the texture read, the dearest part of a software pixel
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), enabled
out vec4 fragColor;
// Sun plus ambient can pass 1; roll the excess off instead of clipping it flat.
vec3 shoulder(vec3 x) {
    vec3 over = max(x - 0.8, 0.0) * 5.0;
    return min(x, vec3(0.8)) + 0.2 * over / (1.0 + over);
}
void main() {
    vec4 tex = uTextured ? texture(uTexture, vUv) : vec4(1.0);
    vec3 albedo = vBase.rgb * tex.rgb;
    vec3 color = mix(shoulder(albedo * vLight + vSpecular), albedo, vEmission);
    float fog = uFog.z * clamp((length(vWorld - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), vBase.a * tex.a);
}
)";

// Vertex ids 0, 1 and 2 give the corners (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and
// (-1,3). The part inside the screen is exactly the full view, with vUv running from 0 to 1, and
// there is no diagonal seam as with two triangles.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle covering the screen, at the far plane so the sky fills only what is empty.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;  // rotation-only view
out vec3 vRay;
void main() {
    // The view ray through a point of the far plane is linear across the screen, so the corners'
    // rays interpolate to every pixel's; only the normalising is left to the pixels.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vRay = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Layers gradient, clouds, sun and haze in that order, each over the last. The ground colour is
// reached in full at up = -0.25, where -up * 4 is 1. More cloud cover lowers the noise threshold:
// at 0.4, clouds begin at noise 0.6 and are full at 0.9. The sun size test also guards the
// division by uSky.z.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform sampler2D uNoise;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uCloud;
uniform vec3 uFogColor;
uniform vec4 uSky;  // cloud cover, unused, sun size, fog enabled
uniform vec2 uTurn;  // cosine and sine of the sky's rotation
uniform vec3 uSunDirection;  // unit, toward the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    vec3 turned = vec3(uTurn.x * dir.x - uTurn.y * dir.z, dir.y, uTurn.y * dir.x + uTurn.x * dir.z);
    float up = dir.y;
    vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.55)) : mix(uHorizon, uGround, pow(min(-up * 4.0, 1.0), 0.6));
    // Clouds on a plane overhead, read from the tiling noise at two scales.
    if (up > 0.0 && uSky.x > 0.0) {
        vec2 at = turned.xz / (up + 0.12) * 0.35;
        // Level 0 only: clouds fade out before the horizon, where a blurrier level would be needed.
        float n = textureLod(uNoise, at * 0.25, 0.0).r * 0.65 + textureLod(uNoise, at * 0.9 + 0.31, 0.0).r * 0.35;
        float cover = smoothstep(1.0 - uSky.x, 1.0 - uSky.x + 0.3, n) * smoothstep(0.0, 0.22, up);
        color = mix(color, uCloud * (0.78 + 0.22 * n), cover * 0.92);
    }
    float sun = dot(dir, uSunDirection);
    if (uSky.z > 0.0) {
        color += uSunColor * smoothstep(1.0 - 0.00012 * uSky.z, 1.0 - 0.00004 * uSky.z, sun);
        color += uSunColor * 0.18 * pow(max(sun, 0.0), 48.0 / uSky.z);
    }
    // Distant haze meets the fog colour at the horizon so far geometry melts into the sky.
    color = mix(color, uFogColor, uSky.w * (1.0 - smoothstep(0.0, 0.18, abs(up))) * 0.85);
    fragColor = vec4(color, 1.0);
}
)";

// Writes the same colour twice, once for display and once as the history for the next frame. A
// uKeep of 0.64 takes 36 percent from the new frame. texelFetch reads by pixel position without
// filtering, so scene, blend and frame must all have the same size.
const char* const kBlendFragment = R"(#version 330 core
uniform sampler2D uScene;     // this frame
uniform sampler2D uPrevious;  // the running blend of the frames before
uniform float uKeep;          // share of the previous frames kept
layout(location = 0) out vec4 frameColor;
layout(location = 1) out vec4 blendColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec3 color = mix(texelFetch(uScene, at, 0).rgb, texelFetch(uPrevious, at, 0).rgb, uKeep);
    frameColor = vec4(color, 1.0);
    blendColor = vec4(color, 1.0);
}
)";

// Expands one particle into a camera-facing quad. Ids 0 to 3 give the corners (-1,-1), (1,-1),
// (-1,1) and (1,1), the order a triangle strip needs. The size is the full width: a particle of
// size 2 reaches 1 unit to each side of its centre.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vCorner = corner * 2.0 - 1.0;
    vColor = iColor;
    vec3 world = iPositionSize.xyz + (uCameraRight * vCorner.x + uCameraUp * vCorner.y) * (iPositionSize.w * 0.5);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Cuts the quad to a disc and fades it smoothly to the edge. Halfway out, d is 0.25 and the glow
// 0.75 * 0.75 = 0.5625. The colour is multiplied by alpha here because the additive blending
// ignores the output alpha.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d > 1.0) discard;
    float glow = (1.0 - d) * (1.0 - d);
    fragColor = vec4(vColor.rgb * vColor.a * glow, 1.0);
}
)";

// Converts pixels with the origin at the top left into clip space, flipping y. In an 800 by 600
// viewport, (0,0) goes to (-1,1) and (400,300) to the centre.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Glyphs take only their coverage from the red channel; images are tinted and may get rounded
// corners. There d is the signed distance to the rounded edge, negative inside, and the clamp
// softens the edge over one unit. With half size (50,20) and radius 8, the point (50,0) gives q =
// (8,-12), d = 0 and half alpha, while the corner (50,20) gives d of about 3.3 and vanishes. A
// radius of 0 skips this step.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;  // half size, corner radius, kind (0 image, 1 glyph)
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    if (vShape.w > 0.5) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
        return;
    }
    vec4 color = texture(uImage, vUv) * vColor;
    if (vShape.z > 0.0) {
        vec2 q = abs(vLocal) - (vShape.xy - vShape.z);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = color;
}
)";

}  // namespace tv::gl::shaders
