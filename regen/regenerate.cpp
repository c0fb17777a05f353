/*
 * Turns the skeletons kept from earlier runs, the file as it stands and the new skeleton into
 * either bytes to write or a refusal with a sentence for the user; no disk is touched and no state
 * outlives a call. Regenerate first runs a series of checks whose order matters, then picks an
 * ancestor and hands the three texts to Merge. Merge brings them to one line end, tries to merge
 * routine by routine, falls back to a merge by line, and reads the conflict positions from the
 * finished bytes. Many helpers work on string views into their arguments, so the texts have to
 * outlive them.
 */
#include "regen/regenerate.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "codegen/generate_text.h"
#include "regen/ancestor.h"
#include "regen/asm_variables.h"
#include "regen/line_ends.h"
#include "regen/routine_layout.h"
#include "regen/routine_merge.h"
#include "regen/routine_tags.h"
#include "regen/source_lines.h"
#include "regen/three_way_merge.h"
#include "text/text_helpers.h"

namespace brisk {
namespace {

// "|||||||" and "=======" share kMiddle because MarkersLeft treats them alike: both count only
// inside an open block.
enum class Marker { kNone, kOpen, kMiddle, kClose };

// A line as git writes its conflict markers: seven '<', '|', '=' or '>'
// alone or followed by a blank and a label.
Marker MarkerOf(std::string_view line) {
  static constexpr std::array<std::pair<std::string_view, Marker>, 4> kMarkers =
      {{{"<<<<<<<", Marker::kOpen},
        {"|||||||", Marker::kMiddle},
        {"=======", Marker::kMiddle},
        {">>>>>>>", Marker::kClose}}};
  for (const auto& [text, marker] : kMarkers) {
    // A line shorter than seven characters yields a shorter substr and fails here, so indexing the
    // eighth character below stays within the line.
    if (line.substr(0, text.size()) != text) continue;
    if (line.size() == text.size()) return marker;
    const char next = line[text.size()];
    // An eighth character of the same kind rules the line out: "========" starts with seven '='
    // but its next character is '=', so a longer rule is no marker.
    if (next == ' ' || next == '\t') return marker;
  }
  return Marker::kNone;
}

// The marker lines left in `file`. "=======" and "|||||||" count only after
// a "<<<<<<<" that is still open: alone they may well be the user's (a rule
// in a block comment). A line that the skeleton itself holds (a strange task
// name in Asm, where the name is a line of its own) is none.
std::vector<int> MarkersLeft(std::string_view file, std::string_view skeleton) {
  std::vector<std::string_view> generated;
  for (std::string_view line : SplitLines(skeleton)) {
    line = WithoutLineEnd(line);
    if (MarkerOf(line) != Marker::kNone) generated.push_back(line);
  }
  std::vector<int> lines;
  int number = 0;
  bool open = false;
  for (std::string_view line : SplitLines(file)) {
    line = WithoutLineEnd(line);
    // Counted before any line is skipped, so the numbers are those of the file, starting at 1.
    ++number;
    const Marker marker = MarkerOf(line);
    if (marker == Marker::kNone) continue;
    if (std::find(generated.begin(), generated.end(), line) !=
        generated.end()) {
      continue;
    }
    // Only the middle markers need an open block. A lone ">>>>>>>" is still reported, since it is
    // the leftover of a block whose start was already removed or a line the user has to look at.
    if (marker == Marker::kMiddle && !open) continue;
    open = marker != Marker::kClose;
    lines.push_back(number);
  }
  return lines;
}

// The line of each complete conflict block of a merge result.
std::vector<int> ConflictStarts(std::string_view merged) {
  // The parts must follow in order: start, optionally base, middle, end. A marker out of turn
  // changes nothing, so stray marker text in the user's lines does not count as a conflict by
  // itself.
  enum class Part { kNone, kYours, kBase, kGenerated } part = Part::kNone;
  std::vector<int> lines;
  int number = 0;
  int start = 0;
  for (std::string_view line : SplitLines(merged)) {
    line = WithoutLineEnd(line);
    ++number;
    // Whole lines are compared with the exact marker texts a merge writes, unlike the looser
    // MarkerOf. A second start before the end drops the unfinished block and counts from the new
    // one.
    if (line == kConflictStart) {
      part = Part::kYours;
      start = number;
    } else if (line == kConflictBase && part == Part::kYours) {
      part = Part::kBase;
    } else if (line == kConflictMiddle &&
               (part == Part::kYours || part == Part::kBase)) {
      part = Part::kGenerated;
    } else if (line == kConflictEnd && part == Part::kGenerated) {
      lines.push_back(start);
      part = Part::kNone;
    }
  }
  return lines;
}

// The short names of the base's message, which speaks of "Asm".
const char* ShortLanguageName(OutputLanguage language) {
  return language == OutputLanguage::kAsm ? "Asm" : "C";
}

// `bytes` stays empty, so a caller that must not write on a refusal has nothing to write by
// accident.
Regeneration Refused(RegenerateStatus status, std::string reason) {
  Regeneration r;
  r.result = Result<RegenerateStatus>::Fail(status, std::move(reason));
  return r;
}

// Ends in "and " on purpose: each tail, KeptBases::problem included, has to continue the sentence
// in lower case and bring its own full stop.
constexpr std::string_view kChanges =
    "The file holds changes that were not generated, and ";

}  // namespace

std::optional<OutputLanguage> GeneratedLanguage(std::string_view text) {
  // Without a newline, find gives npos and the whole text is the first line. Only the start of
  // that line has to match, so whatever follows the banner, a '\r' included, does no harm.
  const std::string_view first = text.substr(0, text.find('\n'));
  for (const OutputLanguage language :
       {OutputLanguage::kC, OutputLanguage::kAsm}) {
    if (first.starts_with(BannerLine(language))) return language;
  }
  return std::nullopt;
}

const char* LanguageName(OutputLanguage language) {
  return language == OutputLanguage::kAsm ? "MPASM assembler" : "C";
}

// A status added to the enum counts as having a usable base until it is listed here.
bool NoUsableBase(RegenerateStatus status) {
  return status == RegenerateStatus::kNoBase ||
         status == RegenerateStatus::kBaseOtherLanguage ||
         status == RegenerateStatus::kBaseNotGenerated ||
         status == RegenerateStatus::kNoCertainBase ||
         status == RegenerateStatus::kOtherLanguage;
}

std::string LineNumbersText(const std::vector<int>& lines, size_t shown) {
  if (lines.empty()) return "";
  if (shown == 0) shown = 1;
  std::string text = lines.size() == 1 ? "line " : "lines ";
  const size_t listed = lines.size() <= shown ? lines.size() : shown;
  for (size_t i = 0; i < listed; ++i) {
    // " and " joins the last number only when nothing is cut off. For 1 to 7 with `shown` 3, i + 1
    // reaches 3 and never 7, so commas are used and the remainder gives 7 - 3 = "and 4 more"; for
    // 7, 12, 30 the last step has i + 1 == 3 and gives "7, 12 and 30".
    if (i > 0) text += (i + 1 == lines.size()) ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (listed < lines.size()) {
    text += " and " + std::to_string(lines.size() - listed) + " more";
  }
  return text;
}

namespace {

// `text` with `block` put in where the routine `name` of `skeleton` would
// stand: before the comment lines above the header of the first routine
// that follows it in the skeleton and that `text` holds; else before an
// Asm END, or at the end.
std::string WithBlockInPlace(std::string_view text, std::string_view block,
                             const std::string& name,
                             const RoutineLayout& skeleton,
                             OutputLanguage language) {
  std::vector<std::string_view> lines = SplitLines(text);
  const bool asm_file = language == OutputLanguage::kAsm;
  // lines.size() means "no place found yet" through all the searches below, and in the end
  // "append".
  size_t at = lines.size();
  const int index = skeleton.Find(name);
  // With routines A, B, C, D in the skeleton and B to be placed, C's header is looked for first,
  // and D's only if the text lacks C. The inner break leaves just the line loop; the test of `at`
  // is what ends the outer one. An unknown name gives a negative index and skips the search.
  for (size_t r = static_cast<size_t>(index) + 1;
       index >= 0 && r < skeleton.routines.size() && at == lines.size(); ++r) {
    const std::string header =
        ComparedLine(skeleton.lines[skeleton.routines[r].header]);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (ComparedLine(lines[i]) == header) {
        at = i;
        break;
      }
    }
  }
  if (at == lines.size() && asm_file) {
    // Searched from the bottom, so the last line whose first word is END is taken. A block put
    // after it would stand behind the end of the assembler source.
    for (size_t i = lines.size(); i-- > 0;) {
      if (EqualIgnoringAsciiCase(FirstWord(lines[i]), "end")) {
        at = i;
        break;
      }
    }
  }
  // Climbs over the comment lines directly above the place found, so that the block does not come
  // between a routine and its description. Skipped when the block is appended.
  while (at > 0 && at < lines.size()) {
    const std::string_view above = lines[at - 1];
    const std::string compared = ComparedLine(above);
    const bool comment =
        asm_file ? AsmCommentOnly(above)
                 : TrimLeading(compared, " ")
                       .starts_with(CommentMarker(OutputLanguage::kC));
    if (!comment) break;
    --at;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == at) out += block;
    out += lines[i];
  }
  if (at == lines.size()) {
    // A last line without a line end would otherwise run into the block's first marker, which then
    // would no longer start a line.
    if (!out.empty() && out.back() != '\n') out += MajorityLineEnd(text);
    out += block;
  }
  return out;
}

// The merge line by line, as git merges a file, with each line tagged with
// its routine: for a file whose routines cannot be merged one by one with
// certainty. The routines the skeleton adds that the file defines already
// are not added again: an adopted one stays as the user wrote it, one of
// another form gets its conflict block in the skeleton's place.
MergedText MergeByLine(std::string_view base, std::string_view file,
                       std::string_view skeleton, OutputLanguage language,
                       const RoutineNames& names,
                       const std::map<std::string, NewRoutine>& new_routines,
                       std::string_view line_end) {
  // Stays the full skeleton when it cannot be laid out in routines; then nothing is taken out and
  // `blocks` stays empty.
  std::string generated(skeleton);
  std::vector<std::pair<std::string, std::string>> blocks;
  const std::optional<RoutineLayout> layout =
      LayOutRoutines(skeleton, language, names);
  if (layout) {
    std::string without;
    size_t from = 0;
    for (const RoutinePiece& piece : layout->routines) {
      const auto found = new_routines.find(piece.name);
      // Only routines that are new to the skeleton and already defined in the file are cut out.
      // The others remain in `generated` and reach the merge as usual.
      if (found == new_routines.end() ||
          found->second.kind == NewRoutine::Kind::kNotDefined) {
        continue;
      }
      // `from` is the end of the last routine cut out, so this copies everything between two cuts,
      // including routines that were passed over. The text after the last cut is added below the
      // loop.
      without += layout->Text(from, piece.first);
      from = piece.end;
      // The user's and base sides of the block are empty, since the user's own definition stays
      // elsewhere in the file; the block only shows what the skeleton would have put here.
      if (found->second.kind == NewRoutine::Kind::kOtherForm) {
        blocks.emplace_back(
            piece.name, ConflictBlock("", "", layout->Text(piece), line_end));
      }
    }
    without += layout->Text(from, layout->lines.size());
    generated = std::move(without);
  }
  // The tagger is given a view of `generated`, so that string must not change from here on.
  const RoutineTagger tagger(language, {base, std::string_view(generated)});
  MergedText merged =
      MergeThreeWay(tagger.Tag(base), tagger.Tag(file), tagger.Tag(generated));
  // A failed merge is returned before untagging; Merge turns its reason into kMergeFailed.
  if (!merged.result.ok()) return merged;
  merged.text = Untag(merged.text);
  // Runs after untagging because it compares plain lines. The blocks come in skeleton order and
  // each is placed in the text that holds the earlier ones, so two that go before the same routine
  // keep their order. `layout` is set whenever `blocks` has an entry.
  for (const auto& [name, block] : blocks) {
    merged.text = WithBlockInPlace(merged.text, block, name, *layout, language);
    merged.clean = false;
    merged.notes.push_back(SecondDefinitionNote(name, new_routines.at(name)));
  }
  return merged;
}

// The three-way merge of `base` (a kept skeleton in `language`), `file` and
// `skeleton`: kClean, kConflicts or kMergeFailed. The generated texts take
// the line end of most of the file's lines, and the file's lines keep
// their own.
Regeneration Merge(std::string_view kept_base, OutputLanguage language,
                   std::string_view file, std::string_view skeleton) {
  // Without a common line end, a file in CRLF and a skeleton in LF would hand the steps below
  // texts that differ on every line.
  const std::string_view line_end = MajorityLineEnd(file);
  const std::string base = WithLineEnd(kept_base, line_end);
  std::string generated = WithLineEnd(skeleton, line_end);
  if (language == OutputLanguage::kAsm) {
    // Has to come before the names are collected and the merge runs, as both must see the skeleton
    // in its final form.
    generated = WithVarstartKept(base, file, generated);
  }
  const RoutineNames base_names = GeneratedRoutineNames(base, language);
  const RoutineNames skeleton_names =
      GeneratedRoutineNames(generated, language);
  // The union is needed to recognise routines that only one of the two skeletons has, such as a
  // task renamed in the settings: its old name comes from the base, its new one from the skeleton.
  RoutineNames names = base_names;
  names.insert(skeleton_names.begin(), skeleton_names.end());
  const std::map<std::string, NewRoutine> new_routines =
      NewRoutines(base_names, skeleton_names, file, language);
  std::optional<MergedText> merged = MergeByRoutine(
      base, file, generated, language, names, new_routines, line_end);
  // An empty optional means the routines could not be told apart. It is not a failed merge, which
  // is reported through `result` and is not tried again by line.
  if (!merged) {
    merged = MergeByLine(base, file, generated, language, names, new_routines,
                         line_end);
  }
  if (!merged->result.ok()) {
    return Refused(RegenerateStatus::kMergeFailed,
                   "The changes in the file could not be merged: " +
                       merged->result.reason + ".");
  }
  Regeneration r;
  r.bytes = std::move(merged->text);
  SetConflictMarkerEnds(r.bytes, line_end);
  // Compared with the skeleton as it was passed in, before its line ends were adapted, so a
  // difference in line ends alone sets this too.
  r.kept_changes = r.bytes != skeleton;
  if (language == OutputLanguage::kAsm) {
    r.warnings = VariableAddressWarnings(r.bytes, generated);
  }
  // `result` is left at its default, which stands for kClean. The warnings are set before this
  // return because clean merges carry them as well.
  if (merged->clean) return r;
  r.lines = ConflictStarts(r.bytes);
  const size_t count = r.lines.size();
  const std::string where = count == 0
                                ? std::string()
                                : " in " + std::to_string(count) +
                                      (count == 1 ? " place" : " places") +
                                      ", at " + LineNumbersText(r.lines);
  std::string reason =
      "Your changes and the new skeleton overlap" + where +
      ". Each place is marked with \"" + std::string(kConflictStart) +
      "\" before your lines, \"" + std::string(kConflictBase) +
      "\" before what was generated last time, \"" +
      std::string(kConflictMiddle) +
      "\" before the new skeleton's lines and \"" + std::string(kConflictEnd) +
      "\" after them: keep what belongs there and remove the four marker "
      "lines.";
  for (const std::string& note : merged->notes) reason += " " + note;
  r.result =
      Result<RegenerateStatus>::Fail(RegenerateStatus::kConflicts, reason);
  return r;
}

// "the skeleton generated last", "the one generated 2 times before it".
std::string Generation(size_t index) {
  // The index counts back from the newest skeleton kept, so 2 gives "the one generated 2 times
  // before it".
  if (index == 0) return "the skeleton generated last";
  return "the one generated " + std::to_string(index) +
         (index == 1 ? " time" : " times") + " before it";
}

// `ancestor` is empty when the file equals the new skeleton but that skeleton is not among those
// kept.
Regeneration Clean(std::string_view skeleton, std::optional<size_t> ancestor) {
  Regeneration r;
  r.bytes = skeleton;
  r.ancestor = ancestor;
  return r;
}

}  // namespace

Regeneration Regenerate(const KeptBases& kept, std::string_view file,
                        std::string_view skeleton) {
  const std::vector<std::string>& skeletons = kept.skeletons;
  const bool have = kept.kind == KeptBases::Kind::kKept && !skeletons.empty();
  // With duplicates among the kept skeletons the first match wins, which is the newest.
  const auto index_of = [&](std::string_view text) -> std::optional<size_t> {
    if (!have) return std::nullopt;
    for (size_t i = 0; i < skeletons.size(); ++i) {
      if (skeletons[i] == text) return i;
    }
    return std::nullopt;
  };
  // Comes before every other check: a file that already equals the skeleton is clean even when the
  // base is unusable or missing.
  if (file == skeleton) return Clean(skeleton, index_of(file));

  const std::optional<OutputLanguage> language = GeneratedLanguage(skeleton);
  // Kept skeletons by language; one without a banner belongs to none.
  const auto of_language = [&](std::optional<OutputLanguage> wanted) {
    std::vector<std::string_view> texts;
    std::vector<size_t> indexes;
    for (size_t i = 0; have && i < skeletons.size(); ++i) {
      const std::optional<OutputLanguage> l = GeneratedLanguage(skeletons[i]);
      if (l && (!wanted || l == wanted)) {
        texts.push_back(skeletons[i]);
        indexes.push_back(i);
      }
    }
    return std::make_pair(texts, indexes);
  };
  // The file's language: its banner's, or the nearest kept skeleton's.
  std::optional<OutputLanguage> file_language = GeneratedLanguage(file);
  if (!file_language) {
    const auto [texts, indexes] = of_language(std::nullopt);
    if (!texts.empty()) {
      // Tagged as C: the language of the tags matters little to how near
      // the file stands, and which language it is, is what is asked.
      const AncestorChoice nearest =
          ChooseAncestor(texts, file, OutputLanguage::kC);
      file_language = GeneratedLanguage(texts[nearest.best]);
    }
  }
  // Needs both languages to be known; when either is not, the checks go on. It precedes the search
  // for an unedited file, which would otherwise replace a C file by Asm without asking.
  if (language && file_language && *file_language != *language) {
    Regeneration r =
        Refused(RegenerateStatus::kOtherLanguage,
                std::string("The file was generated as ") +
                    LanguageName(*file_language) + "; this run generates " +
                    LanguageName(*language) + ".");
    r.file_language = file_language;
    return r;
  }
  if (const std::optional<size_t> unedited = index_of(file)) {
    return Clean(skeleton, unedited);
  }
  // Asked before the state of the base, so leftover markers are reported even when nothing was
  // kept. Merging such a file would nest new blocks in the old ones.
  if (std::vector<int> markers = MarkersLeft(file, skeleton);
      !markers.empty()) {
    Regeneration r = Refused(
        RegenerateStatus::kUnresolvedMarkers,
        "The file still holds conflict markers from an earlier merge, at " +
            LineNumbersText(markers) +
            ". Resolve them first: keep what belongs in each place, remove "
            "the marker lines, then generate again.");
    r.lines = std::move(markers);
    return r;
  }
  // `have` is false for kUnusable as well, so this must come first or the particular problem would
  // be lost in the general "no base" message.
  if (kept.kind == KeptBases::Kind::kUnusable) {
    return Refused(RegenerateStatus::kBaseNotGenerated,
                   std::string(kChanges) + kept.problem);
  }
  if (!have) {
    return Refused(RegenerateStatus::kNoBase,
                   std::string(kChanges) +
                       "no base of the last generation was kept beside it to "
                       "merge them with.");
  }
  // When both languages are known they are equal by now. C is the last resort, for a file and a
  // skeleton without a banner.
  const OutputLanguage wanted =
      file_language.value_or(language.value_or(OutputLanguage::kC));
  const auto [texts, indexes] = of_language(wanted);
  if (texts.empty()) {
    // The newest kept skeleton alone decides which of the two messages is given.
    const std::optional<OutputLanguage> base_language =
        GeneratedLanguage(skeletons.front());
    if (!base_language) {
      return Refused(RegenerateStatus::kBaseNotGenerated,
                     std::string(kChanges) +
                         "the base kept beside it is not a file this program "
                         "generated, so they cannot be merged.");
    }
    return Refused(RegenerateStatus::kBaseOtherLanguage,
                   std::string(kChanges) + "the base of the last generation " +
                       "is in " + ShortLanguageName(*base_language) +
                       " while the file is now generated in " +
                       ShortLanguageName(wanted) +
                       ", so they cannot be merged.");
  }

  // With one kept skeleton of the language there is nothing to choose.
  const AncestorChoice choice = texts.size() == 1
                                    ? AncestorChoice{}
                                    : ChooseAncestor(texts, file, wanted);
  Regeneration r = Merge(texts[choice.best], wanted, file, skeleton);
  // A rival matters only if merging from it gives another status or other bytes. When each gives
  // the same outcome, the doubt about the ancestor has no effect and the first merge stands.
  for (const size_t rival : choice.rivals) {
    const Regeneration other = Merge(texts[rival], wanted, file, skeleton);
    if (other.result.status == r.result.status && other.bytes == r.bytes)
      continue;
    // Generation counts in the full list, so the positions are mapped back first. The smaller
    // index is the newer skeleton and is named first.
    const size_t a = std::min(indexes[choice.best], indexes[rival]);
    const size_t b = std::max(indexes[choice.best], indexes[rival]);
    return Refused(
        RegenerateStatus::kNoCertainBase,
        std::string(kChanges) +
            "it cannot be told which of the skeletons kept beside it the "
            "file comes from: it stands as near to " +
            Generation(a) + " as to " + Generation(b) +
            ", and merging from each would give a different file.");
  }
  r.ancestor = indexes[choice.best];
  return r;
}

// A base without a banner is passed on as kKept all the same: the other overload tells an unedited
// copy of it from an edited file, and refuses the latter with kBaseNotGenerated.
Regeneration Regenerate(std::optional<std::string_view> base,
                        std::string_view file, std::string_view skeleton) {
  KeptBases kept;
  if (base) {
    kept.kind = KeptBases::Kind::kKept;
    kept.skeletons.emplace_back(*base);
  }
  return Regenerate(kept, file, skeleton);
}

bool RegeneratingChangesNothing(const KeptBases& kept, std::string_view file,
                                std::string_view skeleton) {
  const Regeneration r = Regenerate(kept, file, skeleton);
  // kClean alone is not enough: an unedited older skeleton is clean too, but its bytes are those
  // of the new one.
  return r.result.status == RegenerateStatus::kClean && r.bytes == file;
}

bool RegeneratingChangesNothing(std::optional<std::string_view> base,
                                std::string_view file,
                                std::string_view skeleton) {
  const Regeneration r = Regenerate(base, file, skeleton);
  return r.result.status == RegenerateStatus::kClean && r.bytes == file;
}

}  // namespace brisk
