/*
 * Issues numbered review infos and spends them on a star sheet. A request hands out the next id, a
 * launch checks it and opens the sheet, and the answer stores the rating before completing the
 * launch.
 */
#include "Host/Desktop/AppStore/DesktopReview.h"

#include "Host/Desktop/AppStore/TestSheet.h"

namespace Host {

std::shared_ptr<IReview> IReview::MakePlatform() { return std::make_shared<Desktop::DesktopReview>(); }

namespace Desktop {

DesktopReview& DesktopReview::Running() { return dynamic_cast<DesktopReview&>(Review()); }

// Drops the step if this object is gone, as the callers' lambdas hold a bare this.
void DesktopReview::Later(std::function<void()> fn) {
  later_.After(script.answerAfterFrames, [alive = weak_from_this(), fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

TestSheet* DesktopReview::sheet() const {
  auto* s = static_cast<TestSheet*>(sheet_.Get());
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void DesktopReview::RequestReviewFlow(Kivra::Callback<std::optional<ReviewInfo>, ReviewError> done) {
  Later([this, done = std::move(done)]() mutable {
    if (script.requestError) return done(std::nullopt, *script.requestError);
    // Ids start at 1, which leaves 0 free to mean an info that was not issued.
    done(ReviewInfo{++issued_}, ReviewError::NoError);
  });
}

void DesktopReview::LaunchReviewFlow(const ReviewInfo& info, Kivra::Callback<ReviewError> done) {
  auto answer = std::make_shared<Kivra::Callback<ReviewError>>(std::move(done));
  Later([this, id = info.id, answer] {
    // With 3 issued and 2 launched, just id 3 passes; launching it also retires any older unused
    // one.
    if (id == 0 || id > issued_ || id <= launched_ || sheet()) return (*answer)(ReviewError::ErrorLaunchingFlow);
    // Spent before the sheet opens, so a failed opening uses up the id too.
    launched_ = id;
    TestSheet* s = TestSheet::Open(kSheet);
    if (!s) return (*answer)(ReviewError::ErrorLaunchingFlow);
    sheet_ = Kivra::Ref<Kivra::Object>(s);
    s->SetTexts("Test review", "Enjoying the game?", "", "Submit");
    if (s->cancel)
      if (auto* label = s->cancel->node()->Find("Label")) label->GetComponent<Kivra::Text>()->text = "Not now";
    if (script.player) {
      s->SetRating(*script.player);
      // A scripted 0 dismisses the sheet; 1 or more submits it.
      s->autoAnswer = *script.player > 0;
      s->autoAnswerAfter = script.answerAfterSeconds;
    }
    s->onAnswer = [alive = weak_from_this(), this, s = Kivra::Ref<TestSheet>(s), answer](bool submitted) {
      if (!alive.lock()) return;
      lastRating_ = submitted && s ? s->rating() : 0;
      Later([answer] { (*answer)(ReviewError::NoError); });
    };
  });
}

}  // namespace Desktop
}  // namespace Host
