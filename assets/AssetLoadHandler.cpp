/*
 * Supplies the default answer to a failed entry, handing its path to the group's manager.
 */
#include "assets/AssetLoadHandler.h"

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"

void AssetLoadHandler::assetFailed(AssetGroup* group, const String& path) {
    group->getManager()->fatalAssetError(path);
}
