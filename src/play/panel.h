#pragma once

// The status panel and the overlays on the play area.
void DrawPanelBase();
void DrawFloppyTally();
void DrawPanelCounters();
void DrawPanelNumbers();
void DrawOverlays();  // controls board, end-fade sheet, pause label

void UpdatePanelPulses();  // the controls-board timer
void BlinkTurbo();
void GrowFloppyIcon();
void TurnTurboIcon();
void TurnShurikenIcon();
void PulseSearchHint();
void BeatHeart();
void TrackScoreChange();
