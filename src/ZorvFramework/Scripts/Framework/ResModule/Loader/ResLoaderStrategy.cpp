/*
 * Queues the assets listed by a finished bundle, so that the same load goes on to fetch them.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoaderStrategy.h"

#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetBundleRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

void UILoaderStrategy::QueueAssets(ResLoader* loader, AssetBundleRes* res) {
  Kivra::AssetBundle* bundle = res ? res->assetBundle() : nullptr;
  if (!bundle) return;
  const std::vector<std::string> names = bundle->GetAllAssetNames();
  // Walks backwards because each one goes to the front: c, b, a are pushed, and the list starts a,
  // b, c.
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    loader->Add2Load(PathHelper::PathLastFolderName(*it), {}, false);
}

}  // namespace ZorvFramework
