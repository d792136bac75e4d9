/*
 * Runs an interstitial from the offer to the close. ShowIfAvailable applies the time limits and
 * calls ShowAd, which silences the music, blocks the screen and asks the adapter to open.
 * DidClose, or a refusal inside ShowAd, leads to ResumeAfterAd, which undoes both.
 */
#include "services/ads/ZuADInterstitialManager.h"

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "services/ads/ZuADVantoro.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUIScreenBlockBtn.h"

void ZuADInterstitialManager::Start() {
    lAdFrame = {&ZuADVantoro::EnsureOn(gameObject())};
    showIndex = 0;
}

ZuADFrame* ZuADInterstitialManager::FrameWithAd() const {
    return ZuADFrame::FirstReady(lAdFrame, showIndex, &ZuADFrame::HasInterstitial);
}

bool ZuADInterstitialManager::HasAd() const {
    return FrameWithAd() != nullptr;
}

void ZuADInterstitialManager::ShowIfAvailable() {
    const double now = engine().time().time;
    // Both limits let the exact second through: after an ad at 200, an offer at 319 is turned down
    // and one at 320 goes on. ShowAd itself checks no times.
    if (now < FirstAdDelay)
        return;
    if (now - lastAdShownTime < StandardFrequencyCap)
        return;
    if (!HasAd())
        return;
    ShowAd();
}

void ZuADInterstitialManager::ShowAd() {
    ZuADFrame* frame = FrameWithAd();
    // Without a loaded ad nothing would ever close the blocker or bring the music back.
    if (!frame || isShown)
        return;
    // FrameWithAd is const and cannot store the index, so the search is repeated to keep it for
    // the next show.
    ZuADFrame::FirstReady(lAdFrame, showIndex, &ZuADFrame::HasInterstitial, &showIndex);
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->StopBGM();
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->ShowTransparent();
    shownADFrame = frame;
    shownAdName_ = frame->adName;
    // An ad the network refuses to open (another full-screen ad is open) never closes: its
    // preparations are undone and it is not reported or counted.
    if (!frame->ShowInterstitial()) {
        engine().log().Warning("ShowAd: the network did not open the interstitial");
        shownADFrame = nullptr;
        ResumeAfterAd();
        return;
    }
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->ADInterstitialShow(shownAdName_);
    isShown = true;
    showCount += 1;
    lastAdShownTime = static_cast<float>(engine().time().time);
}

void ZuADInterstitialManager::DidClick() {
    if (!shownADFrame)
        return;
    // Clearing the frame is what silences further clicks; the report uses the copied name.
    // DidClose leaves the frame set, so a first click arriving after the close still counts.
    shownADFrame = nullptr;
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->ADInterstitialClick(shownAdName_);
}

void ZuADInterstitialManager::DidClose() {
    if (!isShown)
        return;
    isShown = false;
    ResumeAfterAd();
}

void ZuADInterstitialManager::ResumeAfterAd() {
    // The stop keeps a second resume from running beside one still waiting for its frame.
    engine().routines().Stop(this, strEnuResumeBGM);
    engine().routines().Start(this, strEnuResumeBGM, EnuResumeBGM());
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->Hide();
}

engine::Routine ZuADInterstitialManager::EnuResumeBGM() {
    co_await engine::NextFrame();
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlayBGM();
}
