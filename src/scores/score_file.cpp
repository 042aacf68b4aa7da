// The score file: the best-ten table in 44 text lines, every name character and score
// disguised by an affine code of its own, with a cross-check line, a check value and a
// signature, so a damaged or hand-edited file is refused.
#include "scores/score_file.h"

#include "core/state.h"
#include "platform/platform.h"
#include "scores/scores.h"

namespace {

const Text kScorePath = u"\\quorvel.dat";
const Text kDamagedCopyPath = u"\\quorvel.dat.damaged";
// A later refused file is copied beside the earlier copies, never over them: "-2" onwards.
constexpr int kDamagedCopies = 5;
const Text kTitleLine = u"Hiscores";
const Text kSignature = u"quorvel by TAMBLEWICK";

// Wrapping arithmetic: hostile files may hold any 64-bit number.
int64_t WrapSub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
int32_t Low32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int32_t WrapAdd32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t WrapMul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

int CharCode(const Text& name, int f) { return f <= int(name.size()) ? int(name[size_t(f - 1)]) : 0; }

// The value of every field f (1..3 characters, 4 score) of rows 1..10.
struct Values {
  int64_t v[5][11] = {};
};

Values EncodeValues(const Text (&names)[11], const int32_t (&scores)[11]) {
  Values out;
  for (int f = 1; f <= 3; ++f)
    for (int i = 1; i <= 10; ++i)
      out.v[f][i] = int64_t(CharCode(names[i], f)) * SCORE_FIELD_FACTOR[f][i] + SCORE_FIELD_OFFSET[f][i];
  for (int i = 1; i <= 10; ++i)
    out.v[4][i] = int64_t(scores[i]) * SCORE_FIELD_FACTOR[4][i] + SCORE_FIELD_OFFSET[4][i];
  return out;
}

// The character values summed modulo 2^32, then the plain scores added.
int32_t CheckSum(const Values& values, const int32_t (&scores)[11]) {
  int32_t sum = 0;
  for (int f = 1; f <= 3; ++f) {
    int64_t s = sum;
    for (int i = 1; i <= 10; ++i) s = int64_t(uint64_t(s) + uint64_t(values.v[f][i]));
    sum = Low32(s);
  }
  for (int i = 1; i <= 10; ++i) sum = WrapAdd32(sum, scores[i]);
  return sum;
}

Text FirstChar(const Text& t) { return LeftText(t, 1); }

}  // namespace

int32_t ScoreCheckValue(int32_t sum) {
  return WrapMul32(WrapAdd32(WrapMul32(sum, SCORE_CHECK_FACTOR), SCORE_CHECK_OFFSET), SCORE_CHECK_SCALE);
}

void SaveScoreTable() {
  SetWindowCaption(0, u" Saving score...");
  Text names[11];
  int32_t scores[11] = {};
  for (int i = 1; i <= 10; ++i) {
    names[i] = g.scoreName[i];
    scores[i] = g.scoreValue[i];
  }
  const Values values = EncodeValues(names, scores);
  Text texts[5][11];
  for (int f = 1; f <= 4; ++f)
    for (int i = 1; i <= 10; ++i) texts[f][i] = FormatInt(values.v[f][i]);
  const int32_t check = ScoreCheckValue(CheckSum(values, scores));
  Text crossCheck;
  for (int i = 1; i <= 10; ++i)
    for (int f = 1; f <= 4; ++f) crossCheck += FirstChar(texts[f][i]);

  // A refused file may still be the player's table with one bad byte: before the first
  // save replaces it, it is kept beside it, and where no copy can be made it is not replaced.
  // A file the save cannot replace needs no copy.
  if (!CreateTextFile(0, kScorePath)) {
    ReportProblem(u"the score table could not be saved");
    return;
  }
  if (g.scoreFileDamaged) {
    for (int n = 1; n <= kDamagedCopies && g.scoreFileDamaged; ++n) {
      const Text copy = n == 1 ? kDamagedCopyPath : kDamagedCopyPath + u"-" + FormatInt(n);
      if (CopyTextFile(kScorePath, copy)) g.scoreFileDamaged = 0;
    }
    if (g.scoreFileDamaged) {
      DiscardTextFile(0);
      ReportProblem(u"the score file is damaged and no copy of it could be kept beside it, so it is left as it "
                    u"is and the table was not saved");
      return;
    }
  }
  WriteTextLine(0, crossCheck);
  for (int f = 1; f <= 4; ++f)
    for (int i = 1; i <= 10; ++i) WriteTextLine(0, texts[f][i]);
  WriteTextLine(0, FormatInt(check));
  WriteTextLine(0, kTitleLine);
  WriteTextLine(0, kSignature);
  if (!CloseTextFile(0)) ReportProblem(u"the score table could not be saved");
}

void LoadScoreTable() {
  OpenTextFile(0, kScorePath);
  Text lines[45];
  lines[1] = ReadTextLine(0);
  if (TextEquals(lines[1], u"")) {
    CloseTextFile(0);
    SleepMs(508);
    return;
  }
  for (int n = 2; n <= 44; ++n) lines[n] = ReadTextLine(0);
  CloseTextFile(0);

  Text names[11];
  int32_t scores[11] = {};
  for (int i = 1; i <= 10; ++i) {
    Text name;
    bool ended = false;
    for (int f = 1; f <= 3; ++f) {
      const int64_t parsed = ParseInt(lines[1 + (f - 1) * 10 + i]);
      const int64_t c = WrapSub64(parsed, SCORE_FIELD_OFFSET[f][i]) / SCORE_FIELD_FACTOR[f][i];
      const Text ch = CharText(int(c & 0xFFFF));
      // The name ends at the first code unit 0.
      if (FirstCharCode(ch) == 0) ended = true;
      if (!ended) name += ch;
    }
    names[i] = name;
    const int32_t low = Low32(ParseInt(lines[31 + i]));
    scores[i] = int32_t(int32_t(uint32_t(low) - uint32_t(SCORE_FIELD_OFFSET[4][i])) / SCORE_FIELD_FACTOR[4][i]);
  }
  const int64_t checkLine = ParseInt(lines[42]);
  const int32_t decodedCheck =
      Low32(WrapSub64(checkLine / SCORE_CHECK_SCALE, SCORE_CHECK_OFFSET) / SCORE_CHECK_FACTOR);

  const Values values = EncodeValues(names, scores);
  const int32_t recomputed = CheckSum(values, scores);
  Text crossCheck;
  for (int i = 1; i <= 10; ++i) {
    for (int f = 1; f <= 3; ++f) crossCheck += FirstChar(FormatInt(values.v[f][i]));
    crossCheck += FirstChar(lines[31 + i]);
  }

  const bool good = decodedCheck == recomputed && TextEquals(crossCheck, lines[1]) &&
                    TextEquals(lines[44], kSignature);
  for (int i = 1; i <= 10; ++i) {
    g.scoreName[i] = good ? names[i] : Text(u"err");
    g.scoreValue[i] = good ? scores[i] : 1000;
  }
  g.scoreFileDamaged = good ? 0 : 1;
  SleepMs(508);
}
