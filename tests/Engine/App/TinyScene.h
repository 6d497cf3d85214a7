#pragma once
// A tiny screen for the app's own tests: a button that counts its clicks, a
// second one covered by a picture, and a text field. Built in code; the
// game builds its screens from templates.
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/Widgets/InputField.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace Kivra::Testing {

struct TinyScene {
  int clicks = 0;
  int hiddenClicks = 0;
  Node* play = nullptr;
  InputField* field = nullptr;

  static Node* Box(const char* name, Node* parent, Vec2 size, Vec2 pos, Color color) {
    Own<Node> n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    n->AddComponent<UIImage>()->color = color;
    return n.Get();
  }
  static Text* Label(Node* parent, std::string text) {
    Own<Node> n = Node::Create("Text", parent);
    n->AddComponent<RectTransform>()->Stretch();
    auto* t = n->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = 56;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
  }

  // Root/+Play at the centre, Root/+Hidden below it under Root/Cover, and
  // Root/Name near the top.
  void Build() {
    Own<Node> root = Node::Create("Root");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
    Box("Sky", root.Get(), {1080, 2520}, {0, 0}, Color(0.36f, 0.78f, 1, 1))->GetComponent<UIImage>()->raycastTarget =
        false;

    play = Box("+Play", root.Get(), {560, 160}, {0, 0}, Color(0.26f, 0.71f, 0.19f, 1));
    play->AddComponent<Button>()->onClick.Add(play, [this] { ++clicks; });
    Label(play, "Play");

    Node* hidden = Box("+Hidden", root.Get(), {400, 140}, {0, -400}, Color(0.17f, 0.56f, 0.9f, 1));
    hidden->AddComponent<Button>()->onClick.Add(hidden, [this] { ++hiddenClicks; });
    Box("Cover", root.Get(), {600, 300}, {0, -400}, Color(1, 0.85f, 0.3f, 1));

    Node* name = Box("Name", root.Get(), {700, 120}, {0, 600}, Color(1, 1, 1, 1));
    field = name->AddComponent<InputField>();
    field->textComponent = Ref<Text>(Label(name, ""));
    field->textComponent->color = Color(0.42f, 0.25f, 0.11f, 1);
  }
};

}  // namespace Kivra::Testing
