/*
 * CloseAfter replaces any wait already running on the panel with a new CloseLater routine.
 */
#include "popups/SelfClosing.h"

#include "engine/core/Object.h"
#include "foundation/Yielders.h"
#include "ui/UIPanel.h"

namespace {
// Takes the Ref by value, so the suspended routine owns its copy and checks after the wait whether
// the panel still exists.
eng::Routine CloseLater(eng::Ref<UIPanel> panel, float seconds) {
    co_await Yielders::Get(seconds);
    if (UIPanel* p = panel.Get()) p->Close();
}
} // namespace

void SelfClosing::CloseAfter(UIPanel& panel, eng::RoutineHandle& running, float seconds) {
    // Without this stop, a 3-second popup reopened after 2 seconds would be closed by the old wait
    // 1 second later.
    panel.StopRoutine(running);
    running = panel.StartRoutine(CloseLater(eng::Ref<UIPanel>(&panel), seconds > 0 ? seconds : 0.0f));
}
