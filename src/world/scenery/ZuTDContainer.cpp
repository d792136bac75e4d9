/*
 * Passes creation and state changes on to the world's objects through their single instances,
 * which are looked up on each call and skipped when null. An object is left out of the states it
 * has no work for, so the lists differ between methods. Calls run one after another, so a later
 * object sees what an earlier one has just changed.
 */
#include "world/scenery/ZuTDContainer.h"

#include "world/platform/ZuTDPlatformContainer.h"
#include "world/player/ZuTDUserContainer.h"
#include "world/scenery/ZuTDBgPSContainer.h"
#include "world/scenery/ZuTDCamera.h"
#include "world/scenery/ZuTDCanvas.h"

namespace {
ZuTDCamera* Camera() {
    return ZuTDCamera::Instance;
}
ZuTDUserContainer* User() {
    return ZuTDUserContainer::Instance;
}
ZuTDPlatformContainer* Platform() {
    return ZuTDPlatformContainer::Instance;
}
ZuTDBgPSContainer* BgPS() {
    return ZuTDBgPSContainer::Instance;
}
ZuTDCanvas* Canvas() {
    return ZuTDCanvas::Instance;
}
}  // namespace

// The camera records its resting x in its own Create, so nothing should move it before this call.
void ZuTDContainer::Create() {
    if (Camera())
        Camera()->Create();
    if (User())
        User()->Create();
    if (Platform())
        Platform()->Create();
    if (BgPS())
        BgPS()->Create();
    if (Canvas())
        Canvas()->Create();
}

void ZuTDContainer::StartHomeBeginState() {
    if (Camera())
        Camera()->StartHomeBeginState();
    if (User())
        User()->StartHomeBeginState();
    if (Platform())
        Platform()->StartHomeBeginState();
}

void ZuTDContainer::StartHomeEndState() {
    if (Camera())
        Camera()->StartHomeEndState();
}

void ZuTDContainer::StartPlayBeginState() {
    if (Camera())
        Camera()->StartPlayBeginState();
    if (User())
        User()->StartPlayBeginState();
    if (Platform())
        Platform()->StartPlayBeginState();
    if (BgPS())
        BgPS()->StartPlayBeginState();
    if (Canvas())
        Canvas()->StartPlayBeginState();
}

// The camera needs no call, since its follow checks the game state and stops by itself outside
// PlayBegin and Play. The canvas is left out too, so the score is hidden at the result and not
// here.
void ZuTDContainer::StartPlayDeadBeginState() {
    if (User())
        User()->StartPlayDeadBeginState();
    if (Platform())
        Platform()->StartPlayDeadBeginState();
    if (BgPS())
        BgPS()->StartPlayDeadBeginState();
}

void ZuTDContainer::StartPlayEndState() {
    if (User())
        User()->StartPlayEndState();
}

// The camera asks the platform container for its glide target during its own call, before the
// platform handles this state. Moving the platform first could change where the glide ends.
void ZuTDContainer::StartResultBeginState() {
    if (Camera())
        Camera()->StartResultBeginState();
    if (User())
        User()->StartResultBeginState();
    if (Platform())
        Platform()->StartResultBeginState();
    if (Canvas())
        Canvas()->StartResultBeginState();
}

void ZuTDContainer::StartResultEndState() {
    if (Camera())
        Camera()->StartResultEndState();
}
