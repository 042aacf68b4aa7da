// The screen of one game: one pass per displayed frame, everything drawn before any key
// is read, so a key held in one pass shows in the next pass's picture.
#include "play/play_loop.h"

#include "core/play_sound.h"
#include "core/sounds.h"
#include "platform/platform.h"
#include "play/ambient.h"
#include "play/guard.h"
#include "play/hotspots.h"
#include "play/panel.h"
#include "play/player.h"
#include "play/room_changes.h"
#include "play/set_pieces.h"
#include "rooms/rooms.h"

int32_t startBannerTimer = 0;
Screen playHandOver = SCREEN_PLAY;

namespace {

constexpr int32_t kWhite = 16777215;

// A table score of 0 (only a score file can hold one) has no percentage: show 0.
int32_t PercentOf(int32_t score, int32_t of) {
  if (of == 0) return 0;
  return TruncateToInt(double(score) / double(of) * 100.0);
}

}  // namespace

void UpdateCaption() {
  g.hiScorePercent = float(PercentOf(g.playerScore, g.scoreValue[1]));
  g.tablePercent = float(PercentOf(g.playerScore, g.scoreValue[10]));
  Text caption = u" Quorvel 1.0";
  caption += SpacesText(5);
  caption += u"HiScore: ";
  caption += FormatInt(TruncateToInt(g.hiScorePercent));
  caption += u" %";
  caption += SpacesText(3);
  caption += u"Table: ";
  caption += FormatInt(TruncateToInt(g.tablePercent));
  caption += u" %";
  SetWindowCaption(0, caption);
}

void TickMachineHum() {
  if ((g.currentRoom == 162 || g.currentRoom == 164) && g.soundOn == 1) {
    ++g.machineHumTick;
    if (g.machineHumTick >= 100) {
      StartSound(SND_MACHINE_HUM);
      g.machineHumTick = 0;
    }
  }
}

namespace {

// Mend: after a pause the game music and the hum go on where they stopped, rather than
// staying suspended for the rest of the game. Only what a paused pass suspended while it
// played goes on: music that had ended, or was halted by M, stays silent.
void ResumePausedSounds() {
  if (g.soundOn != 1) return;
  if (SoundLoaded(SND_GAME_MUSIC)) ResumeSound(SND_GAME_MUSIC);
  if (SoundLoaded(SND_MACHINE_HUM)) ResumeSound(SND_MACHINE_HUM);
}

}  // namespace

void HandlePauseKey() {
  PollKeyboard();
  if (IsKeyDown(KEY_P) || IsKeyDown(KEY_PAUSE)) {
    SleepMs(301);
    g.paused = g.paused == 0 ? 1 : 0;
    if (g.paused == 0) ResumePausedSounds();
  }
}

// Suspended, not halted: the first unpaused pass lets them go on from where they stopped.
void SuspendPausedSounds() {
  if (SoundLoaded(SND_GAME_MUSIC)) SuspendSound(SND_GAME_MUSIC);
  if (SoundLoaded(SND_MACHINE_HUM)) SuspendSound(SND_MACHINE_HUM);
}

void HandleSoundKeys() {
  PollKeyboard();
  HaltIfLoaded(SND_TITLE_MUSIC);
  if (g.soundOn == 1 && g.gameMusicStarted == 0) {
    StartSound(SND_GAME_MUSIC);
    g.gameMusicStarted = 1;
  }
  if (IsKeyDown(KEY_M)) {
    SleepMs(301);
    if (g.soundOn == 1) {
      g.soundOn = 0;
      for (int n = 1; n <= MAX_SOUND; ++n) HaltIfLoaded(n);
    } else {
      g.soundOn = 1;
      g.titleMusicStarted = 0;
    }
  }
}

void CheckAbandonKey() {
  if (!IsKeyDown(KEY_ESCAPE)) return;
  SleepMs(240);
  playHandOver = SCREEN_TITLE;
}

void FormatPanelTexts() {
  g.scoreText = FormatInt(g.playerScore);
  g.timeText = FormatInt(g.timeLeft);
  g.shurikenText = FormatInt(g.shurikenCount);
}

void AdvanceEndFade() {
  if (g.gameEnding == 1) {
    if (g.endFadeAlpha < 255) ++g.endFadeAlpha;
    if (g.endFadeAlpha == 255) g.gameOverPending = 1;
  }
  if (g.gameOverPending == 1) playHandOver = SCREEN_GAME_OVER;
}

void ClampRunCounters() {
  if (g.playerScore > 99999) g.playerScore = 99999;
  else if (g.playerScore < 0) g.playerScore = 0;
  if (g.playerEnergy < 0) g.playerEnergy = 0;
  else if (g.playerEnergy > 300) g.playerEnergy = 300;
  if (g.timeLeft < 0) g.timeLeft = 0;
  else if (g.timeLeft > 999) g.timeLeft = 999;
  if (g.shurikenCount > 99) g.shurikenCount = 99;
  else if (g.shurikenCount < 0) g.shurikenCount = 0;
  ++g.frameCounter;
  ++g.framesInRoom;
}

Screen RunPlayLoop() {
  g.windowOpen = 1;
  startBannerTimer = 0;
  playHandOver = SCREEN_PLAY;
  for (;;) {
    if (PollWindowEvent() == EVENT_CLOSE_WINDOW) return SCREEN_EXIT;
    UpdateCaption();
    ClearBackBuffer(kWhite);
    DrawRoom();
    g.scoreAtFrameStart = g.playerScore;
    DrawDogs();
    DrawFlyers();
    DrawLeaves();
    DrawNightBats();
    DrawPanelBase();
    DrawHotspotPopups();
    DrawPanelCounters();
    DrawClouds();
    DrawPlayer();
    DrawGuardAndProjectiles();
    DrawPanelNumbers();
    DrawTokens();
    DrawOverlays();
    if (g.paused == 1) SuspendPausedSounds();
    PresentFrame();
    TickMachineHum();
    HandlePauseKey();
    if (g.paused == 1) continue;

    // Timers and rides, before the keys of this pass are read.
    PlayFinaleJingle();
    UpdatePanelPulses();
    RunSetPieces();
    UpdateQuest();
    BlinkTurbo();
    MoveAmbientLife();
    GrowFloppyIcon();
    FadeInRoom();
    UpdatePopupMotion();
    TurnTurboIcon();
    PulsePopups();
    FadeHintArrows();
    PulseItemPopup();
    TurnSkulls();
    MoveFlyingLife();

    HandleSoundKeys();
    AdvanceDayNight();
    UpdateDeath();
    UpdatePlayerActions();
    FlyPlayerShuriken();
    UpdateJump();
    UpdatePopupFades();
    CheckAbandonKey();
    if (playHandOver != SCREEN_PLAY) return playHandOver;
    UpdateGuard();

    // What the player stands at or touches.
    TouchTokens();
    HurtByHazards();
    TurnShurikenIcon();
    PulseSearchHint();
    UpdateDoorPopupPulses();
    BeatHeart();
    TestHotspotProximity();
    HurtByNightBats();

    ApplyWallsAndExits();
    CountDownTime();
    FormatPanelTexts();
    RunEnterActions();
    UpdateMachineRunning();
    AdvanceEndFade();
    if (playHandOver != SCREEN_PLAY) return playHandOver;
    TouchSkulls();
    BlinkPopupLabels();
    TrackScoreChange();
    ClampRunCounters();
  }
}
