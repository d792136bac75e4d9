#include "world/scenery/ZuTDCanvas.h"

#include "engine/core/Engine.h"
#include "world/scenery/ZuTDCanvasPlayCurrScore.h"

void ZuTDCanvas::Create() {
    engine::GameObject* child = gameObject().Find(strCurrScoreName);
    currScore_ = child ? child->GetComponent<ZuTDCanvasPlayCurrScore>() : nullptr;
    if (!currScore_) {
        engine().log().Warning("ZuTDCanvas: no \"{}\" score under \"{}\"", strCurrScoreName,
                               gameObject().Path());
        return;
    }
    currScore_->Hide(false);
}

void ZuTDCanvas::StartPlayBeginState() {
    if (currScore_)
        currScore_->StartPlayBeginState();
}

void ZuTDCanvas::StartResultBeginState() {
    if (currScore_)
        currScore_->StartResultBeginState();
}
