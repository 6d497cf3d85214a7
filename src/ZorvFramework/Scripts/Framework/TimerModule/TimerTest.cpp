/*
 * Writes one log line per handler: two carry the current time and two the count passed in. OnTick
 * ignores its count, so its lines can be told apart by their time alone.
 */
#include "ZorvFramework/Scripts/Framework/TimerModule/TimerTest.h"

#include <string>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(TimerTest)

namespace {
std::string Now() { return Kivra::Format("{0}", Kivra::DateTime::Now()); }
}  // namespace

void TimerTest::Start() { Log::i(Now()); }
void TimerTest::OnTick(int) { Log::i("TickTick:" + Now()); }
void TimerTest::OnDateTimeTick(int count) { Log::i("DateTimeTick:" + std::to_string(count)); }
void TimerTest::OnScaleTick(int count) { Log::i("ScaleTickTick:" + std::to_string(count)); }

}  // namespace ZorvFramework
