/*
 * Keeps a table of live devices by serial, so that a slot whose device is gone is simply cleared.
 */
#include "Engine/Render/Device.h"

#include <unordered_map>

namespace Kivra {

namespace {
std::unordered_map<uint64_t, RenderDevice*>& Devices() {
  static std::unordered_map<uint64_t, RenderDevice*> devices;
  return devices;
}
// Starts at 1, as 0 in a slot means no device.
uint64_t g_nextSerial = 1;
}  // namespace

RenderDevice::RenderDevice() : serial_(g_nextSerial++) { Devices()[serial_] = this; }
RenderDevice::~RenderDevice() { Devices().erase(serial_); }

void RenderDevice::ReleaseEverywhere(detail::GpuSlot& slot) {
  if (!slot.device) return;
  auto it = Devices().find(slot.device);
  if (it != Devices().end()) it->second->Release(slot);
  slot = {};
}

}  // namespace Kivra
