/*
 * Stands the game up in parts that a caller can pick: the asset paths, the view's design size, and
 * the loading steps chosen by bits. The steps in load() keep a fixed order whatever order the bits
 * were combined in, because later steps use what earlier ones filled in.
 */
#include "GameSetup.h"

#include "FMODWrapper.h"
#include "GameDesign.h"
#include "LevelLoader.h"
#include "PlayerStats.h"
#include "TalveskLogoPage.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLView.h"

void GameSetup::useAssets(const std::string& assetRoot) {
    rv::FileUtils* files = rv::FileUtils::getInstance();
    if (!assetRoot.empty()) files->setAssetRoot(assetRoot);
    files->setSearchPaths(GameDesign::searchPaths());
}

void GameSetup::useDesignResolution(rv::GLView* view) {
    if (!view) return;
    view->setDesignWidthRange(GameDesign::kNarrowestWidth, GameDesign::kWidth);
    view->setDesignResolutionSize(GameDesign::kWidth, GameDesign::kHeight,
                                  rv::ResolutionPolicy::FIXED_HEIGHT);
    rv::Director::getInstance()->setContentScaleFactor(1.f);
}

void GameSetup::load(unsigned steps) {
    if (steps & kSheets) TalveskLogoPage::LoadSpriteSheets();
    // The instance is not kept; the call is made for the loading that comes with it.
    if (steps & kLevelData) LevelLoader::Instance();
    if (steps & kSaveFile) {
        // Idol prices come from the level data, so the save is read only once they are known.
        PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();
        if (!rv::FileUtils::getInstance()->isFileExist(stats->saveFilePath())) stats->UpdatePlayerData();
        stats->LoadPlayerData();
        stats->settings().load();
    }
    // Last, so that the volumes sent are the ones just read from the save.
    if (steps & kSound) applyVolumes();
}

void GameSetup::applyVolumes() {
    const PlayerStats* stats = PlayerStatsAccess::GetPlayerStats();
    FMODWrapper* sound = FMODWrapper::getInstance();
    sound->setMusicVol(float(stats->musicVol()));
    sound->setSFXVol(float(stats->sfxVol()));
}
