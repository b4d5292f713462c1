#include "app/shipped_data.hpp"

#include "content/garage_lineup.hpp"
#include "content/menu_texts.hpp"
#include "platform/core/engine.hpp"

namespace tv {

LinkSettingsLoad shippedLinkSettings(const std::filesystem::path& assets) {
    return loadLinkSettingsFile(assets / "settings.json", LinkSettings{}, /*required=*/true,
                                "no links (the share and link buttons do nothing)");
}

void loadShippedContent(Engine& engine, const std::filesystem::path& assets) {
    GarageLineupLoad garage = loadGarageLineup(assets / "garage.json");
    MenuTextsLoad texts = loadMenuTexts(assets / "menu.json");
    for (const std::string& problem : garage.problems)
        engine.log().warning(problem);
    for (const std::string& problem : texts.problems)
        engine.log().warning(problem);
    useGarageLineup(engine, std::move(garage.lineup));
    useMenuTexts(engine, std::move(texts.texts));
}

}  // namespace tv
