// The recording device: counts what a real one would issue and draws
// nothing. Headless runs use it until a picture is asked for.
#include "Engine/Render/Device.h"

namespace Kivra {

namespace {
class NullDevice final : public RenderDevice {
 public:
  const char* name() const override { return "null"; }
  void Execute(const DrawList& list, FrameStats& stats) override {
    stats = {};
    stats.vertices = int(list.vertices().size());
    for (auto& pass : list.passes()) {
      ++stats.passes;
      if (pass.target) ++stats.targetPasses;
      for (auto& c : pass.commands) {
        if (c.indexCount == 0) continue;
        ++stats.drawCalls;
        if (c.kind == DrawList::CommandKind::Draw) {
          ++stats.batches;
          stats.triangles += int(c.indexCount / 3);
        } else {
          ++stats.stencilWrites;
        }
      }
    }
  }
};
}  // namespace

std::unique_ptr<RenderDevice> CreateNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace Kivra
