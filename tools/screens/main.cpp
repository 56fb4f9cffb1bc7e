// ruvanta-screens: prints the image files each screen draws (the lists the screens hand their
// scenes to decode ahead), one "SCREEN<TAB>IMAGE" line each, screens in the order a player meets
// them: logo, menu, game, idols, options, credits (the letterbox beside every screen with the
// first); then the main menu's particle descriptions as "menu<TAB>FILE". The names are the ones --scene takes, and the browser build downloads its assets
// in packs by these names.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CreditsScreen.h"
#include "GameDesign.h"
#include "GameLayer.h"
#include "IdolRoom.h"
#include "MainMenu.h"
#include "OptionsMenu.h"
#include "TalveskLogoPage.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        std::fprintf(help ? stdout : stderr,
                     "usage: ruvanta-screens\nprints SCREEN<TAB>IMAGE for every image each screen draws, screens in "
                     "the order a player meets them, then menu<TAB>FILE for the main menu's particle descriptions\n");
        return help ? 0 : 2;
    }
    const struct {
        const char* name;
        const std::vector<std::string>& images;
    } screens[] = {
        {"logo", TalveskLogoPage::images()}, {"menu", MainMenu::images()},       {"game", GameLayer::images()},
        {"idols", IdolRoom::images()},       {"options", OptionsMenu::images()}, {"credits", CreditsScreen::images()},
    };
    std::printf("logo\t%s\n", GameDesign::kLetterboxImage);
    for (const auto& s : screens)
        for (const std::string& image : s.images) std::printf("%s\t%s\n", s.name, image.c_str());
    for (const std::string& file : MainMenu::particleFiles()) std::printf("menu\t%s\n", file.c_str());
    return 0;
}
