#pragma once
// Widget binding: a page lists once, in its .cpp, which node paths (relative
// to the page's own node, written as they stand on the template, "+" marks
// and all) fill which fields, and of which component type:
//
//   ZORV_BIND_UI(SettingsPanel,
//                {"Content/+Close", &SettingsPanel::Close},           // Ref<Kivra::Button>
//                {"+Content/Music/+Music", &SettingsPanel::Music},    // Ref<Kivra::Toggle>
//                {"Content", &SettingsPanel::Content})                // Ref<Kivra::Node>
//
// A node without that component leaves its field empty; a missing node ends
// the binding there (the wake logs it and the later fields stay empty).
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "Engine/Scene/Node.h"

namespace ZorvFramework {

template <class P>
class UIBind {
 public:
  template <class T>
  UIBind(std::string_view path, Kivra::Ref<T> P::* field)  // NOLINT: written as a braced pair in tables
      : m_Path(path), m_Bind([field](P& page, Kivra::Node* node) {
          if constexpr (std::is_same_v<T, Kivra::Node>)
            page.*field = node;
          else
            page.*field = node->template GetComponent<T>();
        }) {}

  void Apply(P& page) const {
    Kivra::Node* node = page.node()->Find(m_Path);
    if (!node) throw std::runtime_error("no node at \"" + m_Path + "\"");
    m_Bind(page, node);
  }

 private:
  std::string m_Path;
  std::function<void(P&, Kivra::Node*)> m_Bind;
};

template <class P>
void BindUI(P& page, std::initializer_list<UIBind<P>> table) {
  for (const UIBind<P>& b : table) b.Apply(page);
}

}  // namespace ZorvFramework

// In a page's .cpp: its AutoUIInit, from the table. The class declares
// `void AutoUIInit() override;`.
#define ZORV_BIND_UI(T, ...) \
  void T::AutoUIInit() { ::ZorvFramework::BindUI<T>(*this, {__VA_ARGS__}); }
