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

// Mend: wrapping arithmetic, so a hostile file's numbers (any 64-bit value) cannot
// overflow into an undefined result.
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

// A table as the file holds it.
struct Table {
  Text names[11];
  int32_t scores[11] = {};
};

enum class FileHolds { Nothing, GoodTable, Damage };

// Reads the 44 lines of `file`, open for reading (or not open: then it holds nothing), closes
// it and decodes them. Nothing: the first line is empty, whatever the others hold.
FileHolds ReadScoreFile(int file, Table& t) {
  Text lines[45];
  lines[1] = ReadTextLine(file);
  if (TextEquals(lines[1], u"")) {
    CloseTextFile(file);
    return FileHolds::Nothing;
  }
  for (int n = 2; n <= 44; ++n) lines[n] = ReadTextLine(file);
  CloseTextFile(file);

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
    t.names[i] = name;
    const int32_t low = Low32(ParseInt(lines[31 + i]));
    t.scores[i] = int32_t(int32_t(uint32_t(low) - uint32_t(SCORE_FIELD_OFFSET[4][i])) / SCORE_FIELD_FACTOR[4][i]);
  }
  const int64_t checkLine = ParseInt(lines[42]);
  const int32_t decodedCheck =
      Low32(WrapSub64(checkLine / SCORE_CHECK_SCALE, SCORE_CHECK_OFFSET) / SCORE_CHECK_FACTOR);

  const Values values = EncodeValues(t.names, t.scores);
  const int32_t recomputed = CheckSum(values, t.scores);
  Text crossCheck;
  for (int i = 1; i <= 10; ++i) {
    for (int f = 1; f <= 3; ++f) crossCheck += FirstChar(FormatInt(values.v[f][i]));
    crossCheck += FirstChar(lines[31 + i]);
  }
  const bool good = decodedCheck == recomputed && TextEquals(crossCheck, lines[1]) &&
                    TextEquals(lines[44], kSignature);
  return good ? FileHolds::GoodTable : FileHolds::Damage;
}

void SaidNotSaved(const Text& why) {
  const Text path = ResolveFilePath(kScorePath);
  ReportProblem((path.empty() ? Text(u"quorvel.dat") : path) + u": " + why);
}

// Mend: a damaged file may still be the player's table with one bad byte: it is kept beside
// the file before a save replaces it, once (a copy that holds the same bytes already will do).
// False when no copy could be kept; the save then must not replace the file.
bool KeepDamagedFile() {
  bool allTaken = true;
  Text why;
  for (int n = 1; n <= kDamagedCopies; ++n) {
    const Text copy = n == 1 ? kDamagedCopyPath : kDamagedCopyPath + u"-" + FormatInt(n);
    const int kept = CopyTextFile(kScorePath, copy);
    if (kept == 1) return true;
    if (kept == 0 && allTaken) {
      allTaken = false;
      why = DescribeFileError();
    }
  }
  if (allTaken) {
    SaidNotSaved(u"the file is damaged and five copies of damaged score files are kept beside it already "
                 u"(quorvel.dat.damaged and quorvel.dat.damaged-2 to -5), so it is left as it is and the table "
                 u"was not saved; remove the copies you no longer need");
  } else {
    SaidNotSaved(u"the file is damaged and no copy of it could be kept beside it, so it is left as it is and the "
                 u"table was not saved: " + why);
  }
  return false;
}

}  // namespace

// The row just below every row that scores at least n.
// As designed: a score equal to both rows 9 and 10 takes no row, although it reaches the table.
int InsertScoreRow(const Text& name, int32_t n) {
  const auto& s = g.scoreValue;
  int row = 0;
  if (s[10] <= n && n < s[9]) {
    row = 10;
  } else if (s[10] < n && n <= s[8]) {
    row = 9;
  } else {
    for (int k = 8; k >= 2 && row == 0; --k)
      if (s[k + 1] < n && n <= s[k - 1]) row = k;
    if (row == 0 && n > s[1]) row = 1;
  }
  if (row == 0) return 0;
  for (int i = 9; i >= row; --i) {
    g.scoreName[i + 1] = g.scoreName[i];
    g.scoreValue[i + 1] = g.scoreValue[i];
  }
  g.scoreName[row] = name;
  g.scoreValue[row] = n;
  return row;
}

int32_t ScoreCheckValue(int32_t sum) {
  return WrapMul32(WrapAdd32(WrapMul32(sum, SCORE_CHECK_FACTOR), SCORE_CHECK_OFFSET), SCORE_CHECK_SCALE);
}

void SaveScoreTable() {
  SetWindowCaption(0, u" Saving score...");
  const int entry = g.scoreEntryRow;
  g.scoreEntryRow = 0;
  // Mend: CreateTextFile's result is tested, and a save that stores nothing says so on
  // stderr, here and below, rather than failing unseen.
  // A file the save cannot replace needs no look.
  if (!CreateTextFile(0, kScorePath)) {
    SaidNotSaved(u"the score table was not saved: " + DescribeFileError());
    return;
  }
  // Mend: the save looks at the file it replaces, under the folder's lock (CreateTextFile
  // holds it until the file is stored or discarded): what the file holds now decides,
  // whatever this run read at its start or another game saved since.
  Table now;
  if (!OpenTextFile(1, kScorePath)) {
    const Text why = DescribeFileError();
    DiscardTextFile(0);
    SaidNotSaved(u"the file could not be read, so it is left as it is and the table was not saved: " + why);
    return;
  }
  const FileHolds holds = ReadScoreFile(1, now);
  if (holds == FileHolds::Damage && !KeepDamagedFile()) {
    DiscardTextFile(0);
    return;
  }
  if (holds == FileHolds::GoodTable && entry != 0) {
    // Mend: the row just entered joins the table the file holds, rather than this run's
    // table overwriting another game's rows; the game shows that table from now on.
    const Text name = entry <= 10 ? g.scoreName[entry] : Text();
    const int32_t score = entry <= 10 ? g.scoreValue[entry] : 0;
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = now.names[i];
      g.scoreValue[i] = now.scores[i];
    }
    if (entry <= 10) InsertScoreRow(name, score);
  }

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

  WriteTextLine(0, crossCheck);
  for (int f = 1; f <= 4; ++f)
    for (int i = 1; i <= 10; ++i) WriteTextLine(0, texts[f][i]);
  WriteTextLine(0, FormatInt(check));
  WriteTextLine(0, kTitleLine);
  WriteTextLine(0, kSignature);
  if (!CloseTextFile(0)) SaidNotSaved(u"the score table was not saved: " + DescribeFileError());
}

void LoadScoreTable() {
  // A file that cannot be opened reads as holding nothing.
  OpenTextFile(0, kScorePath);
  Table t;
  const FileHolds holds = ReadScoreFile(0, t);
  if (holds != FileHolds::Nothing) {
    const bool good = holds == FileHolds::GoodTable;
    for (int i = 1; i <= 10; ++i) {
      g.scoreName[i] = good ? t.names[i] : Text(u"err");
      g.scoreValue[i] = good ? t.scores[i] : 1000;
    }
  }
  SleepMs(508);
}
