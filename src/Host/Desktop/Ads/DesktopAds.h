#pragma once
// The desktop's advertisements: every unit fills with a test advertisement,
// shown as a full-screen card (Host/TestAdCard) that says so, with a short
// countdown and a close button. The card is a host overlay, so the game is
// paused beneath it exactly as under a phone's advertisement. A test scripts
// each unit: how long a load takes, that it fails or never answers, that the
// show fails, that the player closes early or clicks, what it earned and
// which adapter filled it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Host/Ads.h"
#include "Host/Desktop/LaterFrames.h"

namespace Host::Desktop {

class DesktopAds;
class TestAdCard;

struct AdUnitScript {
  double loadSeconds = 0;  // of real time; 0 answers on the next frame
  std::optional<AdError> loadError;
  bool answers = true;  // false: the load never answers
  std::optional<AdError> showError;
  // The player closes the card at this second of its clock, even before the
  // close button shows: a rewarded ad closed before 3 s pays nothing.
  std::optional<double> closeAt;
  // The player taps the advertisement at this second of its clock.
  std::optional<double> clickAt;
  // Nullopt: the impression earns nothing and no paid event comes.
  std::optional<AdValue> revenue = AdValue{.micros = 1500, .currency = "USD", .precision = AdPrecision::Precise};
  std::string adapter = "DesktopTestAdapter";
  AdReward reward{.type = "coins", .amount = 1};
};

class DesktopAd final : public Ad {
 public:
  DesktopAd(std::weak_ptr<DesktopAds> service, AdFormat format, std::string unitId, AdUnitScript script,
            double loadedAt);

  AdFormat format() const override { return format_; }
  const std::string& unitId() const override { return unitId_; }
  const std::string& adapterName() const override { return script_.adapter; }
  bool CanShow() const override;
  void Show(Kivra::Callback<AdReward> earned = nullptr) override;

  const AdUnitScript& script() const { return script_; }

  // What its card reports, on the card's clock.
  void Impression();
  void Click();
  void Earn();
  void Closed();
  // Not destroyed, nor about to be: events still reach it.
  bool Live() const { return IsAlive() && !IsDestroyPending(); }

 private:
  void Emit(Kivra::Event<>& event, const char* what);
  void FailShow(AdError error);

  std::weak_ptr<DesktopAds> service_;
  AdFormat format_;
  std::string unitId_;
  AdUnitScript script_;
  double loadedAt_;
  bool shown_ = false;
  bool clicked_ = false;
  Kivra::Callback<AdReward> earned_;
};

class DesktopAds final : public IAds, public std::enable_shared_from_this<DesktopAds> {
 public:
  // An interstitial can be closed after a second; a rewarded ad pays after
  // three (and can be closed, for nothing, after one).
  static constexpr double kClosableAfter = 1.0;
  static constexpr double kRewardAfter = 3.0;
  // A loaded ad that waited this long (real time) can no longer be shown.
  static constexpr double kExpirySeconds = 3600.0;

  struct Script {
    AdUnitScript defaults;
    std::map<std::string, AdUnitScript, std::less<>> units;  // by unit id, in place of the defaults
    std::vector<AdapterStatus> adapters{
        {.name = "DesktopTestAdapter", .ready = true, .description = "test advertisements of the desktop"}};
    int answerAfterFrames = 1;  // the start's answer

    AdUnitScript& Unit(std::string_view unitId);
    const AdUnitScript& For(std::string_view unitId) const;
  };

  DesktopAds() = default;
  static DesktopAds& Running();

  void Initialize(Kivra::Callback<std::vector<AdapterStatus>> done) override;
  void Load(AdFormat format, std::string_view unitId, Kivra::Callback<AdLoad> done) override;

  // Loads asked for a unit so far.
  int loadCount(std::string_view unitId) const;
  // The card on the screen, or null.
  TestAdCard* card() const;

  Script script;

 private:
  friend class DesktopAd;
  struct PendingLoad {
    AdFormat format;
    std::string unitId;
    AdUnitScript script;
    double due;
    Kivra::Callback<AdLoad> done;
  };
  void AnswerWhenDue(std::shared_ptr<PendingLoad> load);
  // Runs `fn` on a later frame while the service still lives.
  void Later(std::function<void()> fn);
  void Open(Kivra::Own<DesktopAd> ad);

  LaterFrames later_;
  std::map<std::string, int, std::less<>> loads_;
  Kivra::Ref<Kivra::Object> card_;
};

}  // namespace Host::Desktop
