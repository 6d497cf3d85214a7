/*
 * Puts textures that arrive later into raw images, and gives model views a render target of their
 * own. AsyncTexture and NetImageView start a load and finish it in OnResLoadFinish, which drops a
 * result that no longer matches the current request. NetImageView holds a counted reference to the
 * resource it wants and, when asked, to the one still on screen. ModelShow3D makes its target in
 * Awake, then passes itself to ModelShow3DMgr, which takes the camera under its own node.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Images/ImageViews.h"

#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(AsyncTexture)
KIVRA_REGISTER_COMPONENT(NetImageView)
KIVRA_REGISTER_COMPONENT(ModelShow3D)
KIVRA_REGISTER_COMPONENT(ModelShow3DMgr)

namespace {
// The cast yields null for an asset that is not a texture, so a resource of another kind leaves
// the image without a texture.
Kivra::Own<Kivra::Texture> TextureOf(IRes* res) {
  return res ? Kivra::Own<Kivra::Texture>(dynamic_cast<Kivra::Texture*>(res->asset().Get())) : nullptr;
}
}  // namespace

// ---- a texture by name ----------------------------------------------------------

void AsyncTexture::Awake() {
  if (!m_RawImage) m_RawImage = GetComponent<Kivra::RawImage>();
  LoadTexture(m_TexturePath);
}

void AsyncTexture::SetTexturePath(const std::string& path) {
  if (path != m_TexturePath) LoadTexture(path);
}

void AsyncTexture::LoadTexture(const std::string& path) {
  if (!m_RawImage) return;
  m_RawImage->texture = {};
  if (m_AutoHide) m_RawImage->SetEnabled(false);
  if (m_ResLoader) m_ResLoader->ReleaseAllRes();
  // Recorded before the load starts, because OnResLoadFinish compares the resource's name with it.
  m_TexturePath = path;
  if (path.empty()) return;
  if (!m_ResLoader) m_ResLoader = ResLoader::Allocate("AyncTexture");
  m_ResLoader->Add2Load(path, ResListener(this, &AsyncTexture::OnResLoadFinish), true);
  m_ResLoader->LoadAsync();
}

void AsyncTexture::OnResLoadFinish(bool result, IRes* res) {
  // A path set meanwhile wins over what an older one brings.
  if (!result || !res || res->name() != m_TexturePath || !res->asset()) return;
  if (!m_RawImage) return;
  m_RawImage->texture = TextureOf(res);
  m_RawImage->SetEnabled(true);
}

void AsyncTexture::SetSprite(const Kivra::Sprite* sprite) {
  if (!m_RawImage) return;
  m_RawImage->texture = sprite ? sprite->texture : nullptr;
  m_RawImage->SetEnabled(sprite != nullptr);
}

void AsyncTexture::OnDestroy() {
  if (MonoSingleton::isApplicationQuit() || !m_ResLoader) return;
  m_ResLoader->Recycle2Cache();
  m_ResLoader = {};
}

// ---- a picture by address -------------------------------------------------------

void NetImageView::Awake() {
  if (!m_Image) m_Image = GetComponent<Kivra::RawImage>();
  RequestUpdateImage();
}

void NetImageView::SetImageUrl(const std::string& url) {
  if (url == m_Url) return;
  m_Url = url;
  RequestUpdateImage();
}

// Empties the field first and works on a local owner, so the resource outlives both calls and a
// second LetGo on the same field does nothing. SubRef pairs with the AddRefCount in
// RequestUpdateImage.
void NetImageView::LetGo(Kivra::Own<IRes>& res) {
  if (!res) return;
  Kivra::Own<IRes> r = std::move(res);
  res = {};
  r->UnRegisterResListener(ResListener(this, &NetImageView::OnResLoadFinish));
  r->SubRef();
}

void NetImageView::RequestUpdateImage() {
  LetGo(m_PreRes);
  if (m_Res) {
    if (m_HideWhenLoading) {
      LetGo(m_Res);
    } else {
      // The picture on screen stays, its reference handed over.
      m_PreRes = std::move(m_Res);
      m_Res = {};
    }
  }
  if (!m_PreRes && m_Image) m_Image->SetEnabled(false);
  if (m_Url.empty()) return;
  ResMgr* mgr = ResMgr::S();
  if (!mgr) return;
  m_Res = Kivra::Own<IRes>(mgr->GetRes(m_PrefixKey + m_Url, true));
  if (!m_Res) return;
  m_Res->AddRefCount();
  // A second owner keeps the resource alive through LoadAsync even if a listener run from there
  // replaces m_Res.
  Kivra::Own<IRes> res = m_Res;
  res->RegisterResListener(ResListener(this, &NetImageView::OnResLoadFinish));
  res->LoadAsync();
}

void NetImageView::OnResLoadFinish(bool result, IRes* res) {
  // A resource moved to m_PreRes while still loading stays registered, so its late finish lands
  // here and is ignored.
  if (!m_Res || res != m_Res.Get()) return;
  // A failed load keeps the picture that is shown, and its reference.
  if (!result) return;
  LetGo(m_PreRes);
  if (!m_Image) return;
  m_Image->SetEnabled(true);
  m_Image->texture = TextureOf(res);
  if (m_ShowCallback) m_ShowCallback();
}

void NetImageView::OnValidate() {
  if (!m_Refresh) return;
  m_Refresh = false;
  RequestUpdateImage();
}

void NetImageView::OnDestroy() {
  LetGo(m_Res);
  LetGo(m_PreRes);
}

// ---- model views ----------------------------------------------------------------

Kivra::Own<Kivra::RenderTarget> RenderTextureConfig::Allocate() const {
  // One colour format with depth is what every target is; its sampling is ours to choose.
  Kivra::TextureOptions sampling;
  sampling.nearest = m_FilterMode == 0;
  sampling.repeat = m_WrapMode == 0;
  return Kivra::RenderTarget::GetTemporary(m_Size.x, m_Size.y, sampling);
}

void ModelShow3D::Awake() {
  m_RenderTexture = m_Config.Allocate();
  if (m_Camera) {
    m_Camera->targetTexture = m_RenderTexture;
    m_Camera->ResetAspect();
  }
  if (m_Image) m_Image->texture = m_RenderTexture->textureOwn();
  if (ModelShow3DMgr* mgr = ModelShow3DMgr::S()) mgr->AddModelShow(this);
}

void ModelShow3D::OnDestroy() {
  // Image and camera let go of the target, if they still use it, before it is given back.
  if (m_Image && m_RenderTexture && m_Image->texture.Get() == m_RenderTexture->texture()) m_Image->texture = {};
  if (m_Camera && m_Camera->targetTexture == m_RenderTexture) m_Camera->targetTexture = {};
  Kivra::RenderTarget::ReleaseTemporary(std::move(m_RenderTexture));
  m_RenderTexture = {};
  // AddModelShow may have moved the camera's node under the manager, where it would outlive this
  // view's node.
  if (m_Camera) m_Camera->node()->Destroy();
  m_Camera = {};
}

void ModelShow3DMgr::AddModelShow(ModelShow3D* target) {
  Kivra::Node* camera = target ? target->cameraRoot() : nullptr;
  if (!camera) return;
  camera->SetParent(node(), true);
  camera->SetPosition(RequestNextPosition());
  camera->SetLocalScale({1, 1, 1});
  UITools::SetGameObjectLayer(camera, kModelLayer);
}

// Counts on AddModelShow having parented the camera already: one child then means no other camera
// is parked, and numbering restarts. With m_OffsetX 100 the first stands at x 100 and the second
// at 200; if the first then goes, the next gets 300, clear of the one that remains.
Kivra::Vec3 ModelShow3DMgr::RequestNextPosition() {
  m_NextCount = node()->childCount() == 1 ? 1 : m_NextCount + 1;
  return {float(m_NextCount * m_OffsetX), 0, 0};
}

}  // namespace ZorvFramework
