#include "play/panel.h"

void DrawPanelBase() {}
void DrawFloppyTally() {}
void DrawPanelCounters() {}
void DrawPanelNumbers() {}
void DrawOverlays() {}

void UpdatePanelPulses() {}
void BlinkTurbo() {}
void GrowFloppyIcon() {}
void TurnTurboIcon() {}
void TurnShurikenIcon() {}
void PulseSearchHint() {}
void BeatHeart() {}
void TrackScoreChange() {}
