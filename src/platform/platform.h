// The platform layer: every operation the game uses to talk to the machine.
// Objects (window 0, file 0, sprites 1..6031, sounds 1..31) are small numbers
// chosen by the game. An operation on an empty number does nothing and reports 0;
// failures are silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Every text the game handles is UTF-16.
using Text = std::u16string;

// ---- constants ------------------------------------------------------------
constexpr int SPRITE_PIXEL_MASK = 4;  // build a collision mask (solid where alpha is 255)
constexpr int SPRITE_ALPHA = 8;       // blend with the picture's alpha channel

constexpr int SOUND_LOOP = 1;

constexpr int EVENT_NONE = 0;
constexpr int EVENT_CLOSE_WINDOW = 1;

constexpr int WINDOW_STANDARD_CENTRED = 1;

constexpr int ANGLE_SET = 0;
constexpr int ANGLE_ADD = 1;

constexpr int PLATFORM_BASE = 1;   // memory, text, images, files, window and its events
constexpr int PLATFORM_MEDIA = 2;  // screen and sprites, keyboard, PNG, sound, Ogg Vorbis

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int MAX_SPRITE = 6031;
constexpr int MAX_SOUND = 31;

// ---- start and end --------------------------------------------------------
int StartPlatform(int group);
int StopPlatform();

// Bytes that are part of the program itself: never written or freed, and mapped from the
// program's file. Sprites and sounds loaded from them keep a pointer instead of a copy, and
// the pages a picture was decoded from may be given back (they are read again from the
// file should they be needed). Declared once, before anything is loaded from them.
void DeclareProgramBytes(const uint8_t* begin, size_t size);

// ---- window ---------------------------------------------------------------
int OpenGameWindow(int window, int x, int y, int width, int height, const Text& caption, int style);
void SetWindowCaption(int window, const Text& caption);
intptr_t GetNativeWindowHandle(int window);
// Drains pending window events; EVENT_CLOSE_WINDOW once a close was asked (latched).
int PollWindowEvent();

// ---- screen ---------------------------------------------------------------
// Reopens the 1024x768 back buffer; frees every sprite.
int OpenScreenInWindow(intptr_t handle, int x, int y, int width, int height, int stretch, int right,
                       int bottom);
void ClearBackBuffer(int32_t rgb);  // packed r + 256 g + 65536 b
// Shows the back buffer and paces the caller at 60 passes a second.
void PresentFrame();

// ---- sprites --------------------------------------------------------------
int LoadSpriteFromMemory(int sprite, const uint8_t* png, size_t size, int mode);
void CloneSprite(int source, int target, int mode);
void CloneSprite(int source, int target);  // the source's mode
void CreateBlankSprite(int sprite, int width, int height);
void BeginSpritePainting(int sprite);
void PaintPixel(int x, int y);
void EndSpritePainting();
void BlitSprite(int sprite, int x, int y);  // opaque copy
void BlitSpriteAlpha(int sprite, int x, int y, int intensity);
void BlitSpriteTinted(int sprite, int x, int y, int intensity, int32_t rgb);
void ScaleSprite(int sprite, int width, int height);  // absolute display size
void SetSpriteAngle(int sprite, double degrees, int mode);  // 0 sets, other adds; clockwise
int MeasureSpriteWidth(int sprite);                          // display width
// The sprites the coming passes may draw: their pictures are decoded ahead, off the game's
// thread, and kept in preference to any other. Nothing a draw or a test shows changes.
void PrepareSprites(const int* sprites, int count);
int SpritesOverlap(int a, int xa, int ya, int b, int xb, int yb);
int SpritesTouchPixels(int a, int xa, int ya, int b, int xb, int yb);

// ---- keyboard -------------------------------------------------------------
void PollKeyboard();
int IsKeyDown(int scanCode);  // scan codes as the KEY_ constants; extended keys +128

// ---- sound ----------------------------------------------------------------
// RIFF WAV (size taken from its header, never past `size`) or Ogg Vorbis of `size` bytes.
int LoadSoundFromMemory(int sound, const uint8_t* data, size_t size);
void StartSound(int sound, int flags = 0);
void HaltSound(int sound);     // stop and rewind
void SuspendSound(int sound);  // stop, keep the position
void ResumeSound(int sound);   // go on from where SuspendSound stopped a playing sound
void SetSoundVolume(int sound, int volume);  // 0..100 -> 20 log10(v/100) dB
int SoundLoaded(int sound);

// ---- files (0, and 1 to read a file while 0 is being written) -------------
int CreateTextFile(int file, const Text& path);
// Opens for reading, creating an empty file where none is; 0 when no regular file at the
// path can be read. Readers share a file; one that is being rewritten in place, or that some
// other program keeps locked, is waited for (about two seconds at most).
int OpenTextFile(int file, const Text& path);
// The next line; empty at the end, and past the first 256 KiB of the file.
Text ReadTextLine(int file);
void WriteTextLine(int file, const Text& line);
// 1 when everything written since CreateTextFile is stored (or the file was open for reading).
int CloseTextFile(int file);
// Closes a file opened by CreateTextFile without storing anything: the old file stays as it was.
void DiscardTextFile(int file);
// Copies a file byte for byte to a new file (the numbered files are not involved); never
// replaces anything already at `to`. 1 when the copy is stored or `to` already holds the
// same bytes, -1 when `to` holds something else, 0 when the copy could not be made.
int CopyTextFile(const Text& from, const Text& to);
// Why the last file operation that failed did, and what would mend it, in a few words.
Text DescribeFileError();
// The full path at which `path` is kept on this machine (empty when there is none).
Text ResolveFilePath(const Text& path);
// One line on the standard error stream, after the program's name.
void ReportProblem(const Text& text);

// ---- numbers and text -----------------------------------------------------
int32_t RandomBetween(int32_t min, int32_t max);  // both ends included
void ShuffleArray(uint8_t* table, int first, int last);
double RaisePower(double base, double exponent);
int32_t TruncateToInt(double value);  // toward zero; non-finite gives 0
int32_t RoundToInt(double value);     // nearest, ties to even: every real-to-integer store
int32_t MakeRgb(int r, int g, int b);
Text FormatInt(int64_t value);
int64_t ParseInt(const Text& text);
Text MidText(const Text& text, int start, int length);
Text LeftText(const Text& text, int count);
Text RightText(const Text& text, int count);
int TextLength(const Text& text);
Text SpacesText(int count);
Text CharText(int code);
int FirstCharCode(const Text& text);
bool TextEquals(const Text& a, const Text& b);

// ---- timing ---------------------------------------------------------------
void SleepMs(int ms);
