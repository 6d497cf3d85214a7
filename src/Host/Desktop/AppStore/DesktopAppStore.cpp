/*
 * Keeps test purchases as JSON texts in a key-value table and hands them to the game through
 * onPurchase. A purchase passes its checks, asks on a sheet, is written to the table and is then
 * delivered; finishing it either removes the record or marks it owned. The set of delivered ids
 * stops an unfinished payment from reaching the game twice in one run. Outcomes go through Later,
 * so callers hear them by callback and not as a return value.
 */
#include "Host/Desktop/AppStore/DesktopAppStore.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "Host/Desktop/AppStore/TestSheet.h"
#include "Host/Desktop/Store/SqliteStore.h"
#include "Host/Store/StoreTable.h"

namespace Host {

std::shared_ptr<IAppStore> IAppStore::MakePlatform() {
  return std::make_shared<Desktop::DesktopAppStore>(SqliteStore::Running().shared_from_this());
}

namespace Desktop {

using Kivra::Value;

namespace {

// Records are "purchase/<transaction id>" holding a JSON text; "orders"
// counts the payments ever made, for the next transaction id.
constexpr std::string_view kRecordPrefix = "purchase/";
constexpr std::string_view kOrders = "orders";

// The transaction id is left out because it is the key's tail, and ParseRecord gets it back from
// there. The type is stored as its enum number, so renumbering ProductType would change what saved
// records mean.
std::string RecordText(const DesktopAppStore::Record& r) {
  Value v = Value::Object();
  v["product"] = r.purchase.productId;
  v["type"] = int64_t(r.purchase.type);
  v["time"] = r.purchase.time.ticks();
  v["finished"] = r.finished;
  return Kivra::Json::Write(v);
}

// Gives nullopt for a value that is no string, for broken JSON and for an object without a
// product. The other fields may be missing: type and time then read as 0, and finished as false.
std::optional<DesktopAppStore::Record> ParseRecord(std::string_view transactionId, const Value& stored) {
  if (!stored.IsString()) return std::nullopt;
  auto v = Kivra::Json::Parse(stored.AsString());
  if (!v || !v->IsObject() || !v->Find("product")) return std::nullopt;
  DesktopAppStore::Record r;
  r.purchase.productId = v->Find("product")->AsString();
  const Value* type = v->Find("type");
  r.purchase.type = ProductType(type ? type->AsInt() : 0);
  const Value* time = v->Find("time");
  r.purchase.time = Kivra::DateTime(time ? time->AsInt() : 0, Kivra::DateTimeKind::Local);
  r.purchase.transactionId = std::string(transactionId);
  const Value* finished = v->Find("finished");
  r.finished = finished && finished->AsBool();
  return r;
}

}  // namespace

// table_ refers into the store, so store_ must be declared before it in the class: members are
// initialized in declaration order. Holding the shared pointer keeps the table's owner alive.
DesktopAppStore::DesktopAppStore(std::shared_ptr<SqliteStore> store)
    : store_(std::move(store)), table_(store_->purchases()) {}

// The cast is to a reference, so it throws std::bad_cast when the running app store is of another
// type.
DesktopAppStore& DesktopAppStore::Running() { return dynamic_cast<DesktopAppStore&>(AppStore()); }

// Callers pass lambdas that capture a bare this; the weak pointer drops them once the store is
// gone. It needs the store to be owned by a shared_ptr, or nothing passed here would run.
void DesktopAppStore::Later(std::function<void()> fn) {
  later_.After(script.answerAfterFrames, [alive = weak_from_this(), fn = std::move(fn)] {
    if (alive.lock()) fn();
  });
}

std::vector<DesktopAppStore::Record> DesktopAppStore::Records() const {
  // The table is keyed, not ordered: order by the payment's number.
  std::vector<std::pair<std::string, Record>> found;
  // Tries each number ever given out and skips the gaps that used-up consumables leave: with
  // orders at 3 and TEST-000002 removed, the result holds 1 and 3.
  for (int64_t n = 1, orders = table_.Find(kOrders) ? table_.Find(kOrders)->AsInt() : 0; n <= orders; ++n) {
    const std::string id = fmt::format("TEST-{:06}", n);
    if (const Value* v = table_.Find(std::string(kRecordPrefix) + id))
      if (auto r = ParseRecord(id, *v)) found.emplace_back(id, *r);
  }
  std::vector<Record> out;
  out.reserve(found.size());
  for (auto& [id, r] : found) out.push_back(std::move(r));
  return out;
}

void DesktopAppStore::Put(const Record& r) {
  table_.Put(std::string(kRecordPrefix) + r.purchase.transactionId, Value(RecordText(r)));
}

const ProductDefinition* DesktopAppStore::Registered(std::string_view productId) const {
  for (auto& p : products_)
    if (p.id == productId) return &p;
  return nullptr;
}

// A sheet that is closed or inactive counts as none. The static cast holds because Ask, the one
// place that sets sheet_, stores a TestSheet.
TestSheet* DesktopAppStore::sheet() const {
  auto* s = static_cast<TestSheet*>(sheet_.Get());
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void DesktopAppStore::Initialize(std::vector<ProductDefinition> products,
                                 Kivra::Callback<std::optional<StoreStartFailure>> done) {
  // With startAnswers off, done is dropped uncalled, which plays a store that does not respond.
  if (!script.startAnswers) return;
  Later([this, products = std::move(products), done = std::move(done)]() mutable {
    // Counts this start before comparing: with failStarts at 2, starts 1 and 2 fail and the third
    // succeeds.
    if (++starts_ <= script.failStarts) return done(script.startFailure);
    products_ = std::move(products);
    initialized_ = true;
    // The game hears that the store has started before any leftover purchase reaches it.
    done(std::nullopt);
    DeliverUnfinished();
  });
}

std::vector<Product> DesktopAppStore::Products() const {
  std::vector<Product> out;
  if (!initialized_) return out;
  for (auto& def : products_) {
    Product p{.id = def.id, .type = def.type, .localizedPrice = {}, .price = 0, .currency = {}};
    if (auto it = script.prices.find(def.id); it != script.prices.end()) {
      p.localizedPrice = it->second.text;
      p.price = it->second.amount;
      p.currency = it->second.currency;
    }
    out.push_back(std::move(p));
  }
  return out;
}

void DesktopAppStore::Purchase(std::string_view productId) {
  const ProductDefinition* product = Registered(productId);
  // Tested before the product, since products_ is still empty until a start succeeds and an
  // unknown id would hide the real reason.
  if (!initialized_) return Fail(std::string(productId), PurchaseFailure::PurchasingUnavailable);
  if (!product) return Fail(std::string(productId), PurchaseFailure::ProductUnavailable);
  if (asking_) return Fail(std::string(productId), PurchaseFailure::ExistingPurchasePending);
  // An unfinished payment blocks its product whatever the type; a finished one blocks it unless
  // consumable. Other products are not affected.
  for (const Record& r : Records()) {
    if (r.purchase.productId != productId) continue;
    if (!r.finished) return Fail(std::string(productId), PurchaseFailure::ExistingPurchasePending);
    if (r.purchase.type != ProductType::Consumable)
      return Fail(std::string(productId), PurchaseFailure::DuplicateTransaction);
  }
  // The sheet opens on the next frame, as the store's own prompt would.
  asking_ = true;
  // The definition is copied, as another Initialize may replace products_ before the sheet opens.
  Later([this, p = *product] { Ask(p); });
}

void DesktopAppStore::Ask(ProductDefinition product) {
  TestSheet* s = TestSheet::Open(kSheet);
  if (!s) {
    // Without this reset, each later purchase would be refused as pending.
    asking_ = false;
    return Fail(product.id, PurchaseFailure::Unknown);
  }
  sheet_ = Kivra::Ref<Kivra::Object>(s);
  std::string price = "no local price";
  if (auto it = script.prices.find(product.id); it != script.prices.end()) price = it->second.text;
  s->SetTexts("Test purchase", product.id,
              fmt::format("{}: {}", product.type == ProductType::Consumable ? "Consumable" : "Owned for good", price),
              "Buy");
  // Under Taps the automatic answer is left unset. Cancels sets it to false, which arrives in
  // onAnswer as a refusal.
  if (script.player != Player::Taps) {
    s->autoAnswer = script.player == Player::Buys;
    s->autoAnswerAfter = script.answerAfterSeconds;
  }
  s->onAnswer = [alive = weak_from_this(), this, product](bool confirmed) {
    // The sheet may outlive the store, so this is checked before any member is touched.
    if (!alive.lock()) return;
    asking_ = false;
    if (!confirmed) return Fail(product.id, PurchaseFailure::UserCancelled);
    // Refused before Paid, so no record is written and no order number is used.
    if (script.paymentFails) return Fail(product.id, *script.paymentFails);
    Paid(product);
  };
}

// Takes the next number and saves the counter, but leaves writing the record to the caller. A
// counter of 4 becomes 5 and gives TEST-000005. The counter is not lowered when a record is
// removed, so ids are not reused.
DesktopAppStore::Record DesktopAppStore::NewRecord(std::string productId, ProductType type) {
  const Value* counted = table_.Find(kOrders);
  const int64_t order = (counted ? counted->AsInt() : 0) + 1;
  table_.Put(kOrders, Value(order));
  Record r;
  r.purchase = {.productId = std::move(productId),
                .type = type,
                .transactionId = fmt::format("TEST-{:06}", order),
                .time = Kivra::DateTime::Now(),
                .restored = false};
  return r;
}

void DesktopAppStore::Paid(const ProductDefinition& product) {
  Record r = NewRecord(product.id, product.type);
  // Written with this frame: a kill before its commit takes the payment with it.
  Put(r);
  // Marked before the delayed delivery, so that a Restore running in between does not deliver the
  // same payment again.
  delivered_.insert(r.purchase.transactionId);
  Later([this, p = r.purchase] { Deliver(p); });
}

void DesktopAppStore::Deliver(StorePurchase purchase) {
  Kivra::Log::Infof("store: delivers {} ({}{})", purchase.productId, purchase.transactionId,
                    purchase.restored ? ", restored" : "");
  onPurchase.InvokeSafe("store purchase", purchase);
}

void DesktopAppStore::DeliverUnfinished() {
  // Records() returns copies, so a purchase handler may call Finish and change the table during
  // the loop.
  for (Record& r : Records()) {
    // insert reports false for an id already in the set. Finished records are skipped first and do
    // not enter it.
    if (r.finished || !delivered_.insert(r.purchase.transactionId).second) continue;
    Deliver(r.purchase);
  }
}

void DesktopAppStore::Fail(std::string productId, PurchaseFailure why) {
  Later([this, productId = std::move(productId), why] {
    Kivra::Log::Infof("store: the purchase of {} failed ({})", productId, Kivra::EnumName(why));
    onPurchaseFailed.InvokeSafe("store purchase failure", productId, why);
  });
}

void DesktopAppStore::Finish(std::string_view transactionId) {
  const std::string key = std::string(kRecordPrefix) + std::string(transactionId);
  const Value* v = table_.Find(key);
  std::optional<Record> r = v ? ParseRecord(transactionId, *v) : std::nullopt;
  if (!r) {
    Kivra::Log::Warningf("store: no purchase {} to finish", transactionId);
    return;
  }
  // Keeps the set to unfinished payments. It erases by iterator because erasing by string_view
  // needs C++23.
  if (auto it = delivered_.find(transactionId); it != delivered_.end()) delivered_.erase(it);
  // Finishing an owned product again changes nothing; a consumable finished twice ends in the
  // warning above, as its record is gone.
  if (r->finished) return;
  if (r->purchase.type == ProductType::Consumable) {
    table_.Remove(key);  // used up
    return;
  }
  r->finished = true;
  Put(*r);
}

void DesktopAppStore::Restore(Kivra::Callback<bool, std::string> done) {
  Later([this, done = std::move(done)]() mutable {
    if (!initialized_) return done(false, "the store has not started");
    for (Record& r : Records())
      if (r.finished && r.purchase.type != ProductType::Consumable) {
        // Set on the copy alone; the stored record does not carry this flag.
        r.purchase.restored = true;
        Deliver(r.purchase);
      }
    // Unfinished payments come without the restored flag, and just those not yet delivered in this
    // run. done follows all deliveries.
    DeliverUnfinished();
    done(true, "");
  });
}

// Raises no onPurchase. With the default type the product reaches the game through Restore, and
// buying it fails as DuplicateTransaction.
void DesktopAppStore::GrantOwned(std::string_view productId, ProductType type) {
  Record r = NewRecord(std::string(productId), type);
  r.finished = true;
  Put(r);
}

}  // namespace Desktop
}  // namespace Host
