/*
 * Keeps the object tags as shared string constants, so a tag set in one component and compared in
 * another is spelled the same. Traffic code passes them to compareTag for trigger zones and for
 * objects seen by a car's front rays, and to setTag when a lane zone relabels a car.
 */
#pragma once
// Tags tested on what a component touches or sees, and tags searched for at start-up.

namespace tv::tags {

inline constexpr const char* Destination = "Destination";
inline constexpr const char* Crash = "Crash";
inline constexpr const char* Spawn = "Spawn";
inline constexpr const char* PlayerJump = "PlayerJump";
inline constexpr const char* PlayerJumpExit = "PlayerJumpExit";
inline constexpr const char* RightinAir = "RightinAir";
inline constexpr const char* LeftinAir = "LeftinAir";
inline constexpr const char* Traffic = "Traffic";  ///< also the traffic cars' physics layer
// TrafficController puts this tag on a car that enters a `limit` zone and puts `Traffic` back in a
// `limit1` zone. In between, comparisons with `Traffic` fail for that car.
inline constexpr const char* left = "left";
inline constexpr const char* limit = "limit";
inline constexpr const char* limit1 = "limit1";
inline constexpr const char* Player = "Player";
inline constexpr const char* StopTraffic = "StopTraffic";
inline constexpr const char* Increase = "Increase";
inline constexpr const char* tunnelStart = "tunnelStart";
inline constexpr const char* tunnelExit = "tunnelExit";
inline constexpr const char* WaypointCollider = "WaypointCollider";
inline constexpr const char* collider = "collider";
inline constexpr const char* Trigger = "Trigger";
inline constexpr const char* SlowSpeed = "SlowSpeed";

inline constexpr const char* newleft = "newleft";
inline constexpr const char* right = "right";
inline constexpr const char* carnosparticle = "carnosparticle";
inline constexpr const char* ScoreText = "ScoreText";
inline constexpr const char* CST = "CST";
inline constexpr const char* TST = "TST";
inline constexpr const char* NOS = "NOS";

}  // namespace tv::tags
