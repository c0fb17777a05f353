#include "regen/routine_merge.h"

#include <algorithm>
#include <unordered_map>

#include "codegen/generate_text.h"
#include "regen/routine_layout.h"
#include "regen/source_lines.h"
#include "text/utf8.h"

namespace brisk {
namespace {

// A role comment as it is matched: compared as the merge compares lines,
// with each run of digits as one '#'.
std::string WithoutNumbers(std::string_view line) {
  const std::string compared = ComparedLine(line);
  std::string out;
  for (size_t i = 0; i < compared.size(); ++i) {
    const bool digit = compared[i] >= '0' && compared[i] <= '9';
    if (!digit) {
      out += compared[i];
    } else if (i == 0 || !(compared[i - 1] >= '0' && compared[i - 1] <= '9')) {
      out += '#';
    }
  }
  return out;
}

MergedText Clean(std::string text) {
  MergedText m;
  m.clean = true;
  m.text = std::move(text);
  return m;
}

// The merge of one piece; texts that are alike need no merge.
MergedText MergePiece(std::string_view base, std::string_view yours,
                      std::string_view generated) {
  if (yours == base) return Clean(std::string(generated));
  if (generated == base || yours == generated) {
    return Clean(std::string(yours));
  }
  return MergeThreeWay(base, yours, generated);
}

// `piece` with its line `line` (a view into it) replaced by `by`.
std::string Replaced(std::string_view piece, std::string_view line,
                     std::string_view by) {
  std::string out(piece);
  const size_t at = static_cast<size_t>(line.data() - piece.data());
  out.replace(at, line.size(), by);
  return out;
}

// "readKeys", "readKeys and show", "readKeys, show and beep".
std::string Listed(const RoutineNames& names) {
  std::string text;
  size_t i = 0;
  for (const std::string& name : names) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += name;
    ++i;
  }
  return text;
}

std::string OrderNote(const RoutineNames& names) {
  return "The routines " + Listed(names) +
         " could not be put into the new skeleton's order with certainty "
         "(something in one of them may need its place, or your order and "
         "the new one cross), so they stand in a conflict block twice, in "
         "your order and in the new skeleton's: keep one.";
}

bool Fails(std::string* why, std::string reason) {
  if (why != nullptr) *why = std::move(reason);
  return false;
}

}  // namespace

std::map<std::string, NewRoutine> NewRoutines(const RoutineNames& base,
                                              const RoutineNames& skeleton,
                                              std::string_view file,
                                              OutputLanguage language) {
  RoutineNames names = base;
  names.insert(skeleton.begin(), skeleton.end());
  RoutineNames wanted;
  for (const std::string& name : skeleton) {
    if (!base.contains(name) && name != kAsmInterruptName) wanted.insert(name);
  }
  std::map<std::string, NewRoutine> added;
  for (const auto& [name, found] :
       DefinitionsOf(file, language, wanted, names)) {
    NewRoutine routine;
    if (found.size() == 1 && found.front().stub_form) {
      routine.kind = NewRoutine::Kind::kAdopted;
    } else if (!found.empty()) {
      routine.kind = NewRoutine::Kind::kOtherForm;
      routine.definition = found.front().text;
      for (const Definition& d : found) {
        if (!d.stub_form) {
          routine.definition = d.text;
          break;
        }
      }
    }
    added.emplace(name, std::move(routine));
  }
  return added;
}

std::string SecondDefinitionNote(const std::string& name,
                                 const NewRoutine& routine) {
  std::string shown = ComparedLine(routine.definition);
  if (!shown.empty() && shown.front() == ' ') shown.erase(0, 1);
  if (shown.size() > 60)
    shown = shown.substr(0, Utf8CutLength(shown, 57)) + "...";
  return "The new skeleton adds the routine " + name +
         ", which your file already defines otherwise (\"" + shown +
         "\"), so its stub stands in a conflict block: keep one of them.";
}

std::string ConflictBlock(std::string_view yours, std::string_view base,
                          std::string_view generated,
                          std::string_view line_end) {
  std::string block;
  const auto part = [&](std::string_view marker, std::string_view lines) {
    block += marker;
    block += line_end;
    block += lines;
    if (!lines.empty() && lines.back() != '\n') block += line_end;
  };
  part(kConflictStart, yours);
  part(kConflictBase, base);
  part(kConflictMiddle, generated);
  part(kConflictEnd, "");
  return block;
}

std::optional<MergedText> MergeByRoutine(
    std::string_view base, std::string_view file, std::string_view skeleton,
    OutputLanguage language, const RoutineNames& names,
    const std::map<std::string, NewRoutine>& new_routines,
    std::string_view line_end, std::string* why) {
  RoutineNames added;
  for (const auto& [name, routine] : new_routines) added.insert(name);
  const std::optional<RoutineLayout> b =
      LayOutRoutines(base, language, names, {}, why);
  const std::optional<RoutineLayout> y =
      LayOutRoutines(file, language, names, added, why);
  const std::optional<RoutineLayout> n =
      LayOutRoutines(skeleton, language, names, {}, why);
  if (!b || !y || !n) return std::nullopt;
  const bool asm_file = language == OutputLanguage::kAsm;

  // Where each routine stands in each text.
  using Positions = std::unordered_map<std::string, size_t>;
  const auto positions = [](const RoutineLayout& layout) {
    Positions at;
    for (size_t i = 0; i < layout.routines.size(); ++i) {
      at.emplace(layout.routines[i].name, i);
    }
    return at;
  };
  const Positions in_b = positions(*b);
  const Positions in_y = positions(*y);
  const Positions in_n = positions(*n);
  const auto kind_of = [&](const std::string& name) {
    const auto found = new_routines.find(name);
    return found == new_routines.end() ? NewRoutine::Kind::kNotDefined
                                       : found->second.kind;
  };

  // Each routine's merge, by name.
  std::unordered_map<std::string, MergedText> merged;
  const auto merge = [&](const std::string& name) -> const MergedText& {
    const auto pb = in_b.find(name);
    const auto py = in_y.find(name);
    const auto pn = in_n.find(name);
    std::string base_text;
    std::string file_text;
    std::string skeleton_text;
    if (pb != in_b.end()) base_text = b->Text(b->routines[pb->second]);
    if (py != in_y.end()) file_text = y->Text(y->routines[py->second]);
    if (pn != in_n.end()) skeleton_text = n->Text(n->routines[pn->second]);
    const NewRoutine::Kind kind = kind_of(name);
    if (kind == NewRoutine::Kind::kOtherForm && py == in_y.end()) {
      MergedText block;
      block.text = ConflictBlock("", "", skeleton_text, line_end);
      return merged[name] = block;
    }
    if (kind == NewRoutine::Kind::kAdopted && pn != in_n.end()) {
      // The base's routine it was renamed from, by hand and in the
      // settings alike: the one of the same role that only the base has.
      const RoutinePiece& np = n->routines[pn->second];
      const std::string role = ComparedLine(n->RoleLine(np));
      const RoutinePiece* renamed = nullptr;
      int candidates = 0;
      for (const RoutinePiece& p : b->routines) {
        if (in_y.contains(p.name) || in_n.contains(p.name)) continue;
        if (role.empty() || ComparedLine(b->RoleLine(p)) != role) continue;
        renamed = &p;
        ++candidates;
      }
      if (candidates == 1) {
        base_text = Replaced(b->Text(*renamed), b->lines[renamed->header],
                             n->lines[np.header]);
      } else {
        base_text = skeleton_text;
      }
    }
    // A role comment whose number alone the skeleton changed.
    if (pb != in_b.end() && pn != in_n.end()) {
      const RoutinePiece& bp = b->routines[pb->second];
      const RoutinePiece& np = n->routines[pn->second];
      const std::string_view b_role = b->RoleLine(bp);
      const std::string_view n_role = n->RoleLine(np);
      if (!b_role.empty() && !n_role.empty() &&
          ComparedLine(b_role) != ComparedLine(n_role) &&
          WithoutNumbers(b_role) == WithoutNumbers(n_role)) {
        base_text = Replaced(b->Text(bp), b_role, n_role);
        if (py != in_y.end()) {
          const RoutinePiece& yp = y->routines[py->second];
          const std::string_view y_role = y->RoleLine(yp);
          if (!y_role.empty() && ComparedLine(y_role) == ComparedLine(b_role)) {
            file_text = Replaced(y->Text(yp), y_role, n_role);
          }
        }
      }
    }
    return merged[name] = MergePiece(base_text, file_text, skeleton_text);
  };

  // Each generated comment line that only one part of the base holds (its
  // head, a routine, its tail) belongs to that part. A part of the file that
  // holds such a line of another part the file has too was cut where the
  // generator did not cut it (a line of the user's between a routine's
  // comments and its header): its routines cannot be told apart with
  // certainty. Code lines are not looked at: the user's code may well
  // repeat a generated line.
  {
    constexpr std::string_view kHead = "\x01head";
    constexpr std::string_view kTail = "\x01tail";
    constexpr std::string_view kShared = "\x01shared";
    std::unordered_map<std::string, std::string_view> owner;
    const auto comment = [&](std::string_view line) {
      const size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) return false;
      line.remove_prefix(start);
      return line.starts_with(
          CommentMarker(asm_file ? OutputLanguage::kAsm : OutputLanguage::kC));
    };
    const auto own = [&](size_t from, size_t to, std::string_view part) {
      for (size_t i = from; i < to; ++i) {
        if (!comment(b->lines[i])) continue;
        const auto [at, fresh] = owner.emplace(ComparedLine(b->lines[i]), part);
        if (!fresh && at->second != part) at->second = kShared;
      }
    };
    own(0, b->head_end, kHead);
    for (const RoutinePiece& p : b->routines) own(p.first, p.end, p.name);
    own(b->tail_start, b->lines.size(), kTail);
    // A routine's own comments above its header, renumbered, are its own.
    const auto own_comment = [&](size_t i, const RoutinePiece& piece) {
      const auto pb = in_b.find(piece.name);
      if (pb == in_b.end() || i >= piece.header) return false;
      const RoutinePiece& bp = b->routines[pb->second];
      const std::string masked = WithoutNumbers(y->lines[i]);
      for (size_t k = bp.first; k < bp.header; ++k) {
        if (WithoutNumbers(b->lines[k]) == masked) return true;
      }
      return false;
    };
    const auto foreign = [&](size_t from, size_t to, std::string_view part,
                             const RoutinePiece* piece) {
      for (size_t i = from; i < to; ++i) {
        if (!comment(y->lines[i])) continue;
        const auto at = owner.find(ComparedLine(y->lines[i]));
        if (at == owner.end() || at->second == part || at->second == kShared) {
          continue;
        }
        if (piece != nullptr && own_comment(i, *piece)) continue;
        if (at->second == kHead || at->second == kTail ||
            in_y.contains(std::string(at->second))) {
          return true;
        }
      }
      return false;
    };
    bool cut = foreign(0, y->head_end, kHead, nullptr) ||
               foreign(y->tail_start, y->lines.size(), kTail, nullptr);
    for (const RoutinePiece& p : y->routines) {
      cut = cut || foreign(p.first, p.end, p.name, &p);
    }
    if (cut) {
      Fails(why, "a part of the file holds lines of another");
      return std::nullopt;
    }
  }

  // The routines both the file and the skeleton hold, in the order of the
  // merge of each pair: where the user changed their order, the user's;
  // else the skeleton's. A routine the base lacks stands as the user put
  // it.
  std::vector<std::string> common;
  for (const RoutinePiece& p : y->routines) {
    if (in_n.contains(p.name)) common.push_back(p.name);
  }
  // Where each of them stands in each text (the base: kNowhere if absent).
  constexpr size_t kNowhere = static_cast<size_t>(-1);
  std::vector<size_t> at_y(common.size());
  std::vector<size_t> at_b(common.size(), kNowhere);
  std::vector<size_t> at_n(common.size());
  for (size_t i = 0; i < common.size(); ++i) {
    at_y[i] = in_y.at(common[i]);
    at_n[i] = in_n.at(common[i]);
    if (const auto found = in_b.find(common[i]); found != in_b.end()) {
      at_b[i] = found->second;
    }
  }
  const auto before = [&](size_t first, size_t second) {
    const bool in_file = at_y[first] < at_y[second];
    if (at_b[first] == kNowhere || at_b[second] == kNowhere) return in_file;
    const bool in_base = at_b[first] < at_b[second];
    return in_file != in_base ? in_file : at_n[first] < at_n[second];
  };
  // The order is in doubt where it cannot be told with certainty: the
  // routines are then laid out twice, in the file's order and in the
  // skeleton's, in one conflict block.
  bool doubt = false;
  std::vector<size_t> rank(common.size(), 0);
  for (size_t i = 0; i < common.size(); ++i) {
    for (size_t j = 0; j < common.size(); ++j) {
      if (i != j && before(j, i)) ++rank[i];
    }
  }
  // The pairs give one order only when no three of them go round in a
  // circle: then the ranks are 0, 1, 2, ... each once. Else the skeleton's.
  std::vector<size_t> merged_index(common.size());
  std::vector<bool> taken(common.size(), false);
  for (size_t i = 0; i < common.size() && !doubt; ++i) {
    doubt = rank[i] >= common.size() || taken[rank[i]];
    if (doubt) break;
    taken[rank[i]] = true;
    merged_index[rank[i]] = i;
  }
  if (doubt) {
    for (size_t i = 0; i < common.size(); ++i) merged_index[i] = i;
    std::sort(merged_index.begin(), merged_index.end(),
              [&](size_t l, size_t r) { return at_n[l] < at_n[r]; });
  }
  std::vector<size_t> place(common.size());
  std::vector<std::string> merged_order(common.size());
  for (size_t k = 0; k < common.size(); ++k) {
    place[merged_index[k]] = k;
    merged_order[k] = common[merged_index[k]];
  }
  // A routine that later ones may depend on keeps its place among them.
  for (size_t i = 0; i < common.size() && !doubt; ++i) {
    if (y->routines[at_y[i]].movable) continue;
    for (size_t j = 0; j < common.size(); ++j) {
      if (j != i && (place[i] < place[j]) != (at_y[i] < at_y[j])) {
        doubt = true;
      }
    }
  }

  // The whole order from one of the routines both hold: what the skeleton
  // removes and the user changed where the user had it, right after the
  // routine before it; what the skeleton adds (or the user removed) right
  // before the earliest of the routines that follow it in the skeleton,
  // unless it is left out.
  const auto whole_order = [&](std::vector<std::string> order,
                               const RoutineNames& left_out) {
    const auto index_in = [&](const std::string& name) -> size_t {
      const auto at = std::find(order.begin(), order.end(), name);
      return static_cast<size_t>(at - order.begin());
    };
    for (size_t i = 0; i < y->routines.size(); ++i) {
      const std::string& name = y->routines[i].name;
      if (in_n.contains(name)) continue;
      size_t at = 0;
      for (size_t k = i; k-- > 0;) {
        const size_t found = index_in(y->routines[k].name);
        if (found < order.size()) {
          at = found + 1;
          break;
        }
      }
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), name);
    }
    for (size_t i = n->routines.size(); i-- > 0;) {
      const std::string& name = n->routines[i].name;
      if (in_y.contains(name) || left_out.contains(name)) continue;
      size_t at = order.size();
      for (size_t k = i + 1; k < n->routines.size(); ++k) {
        at = std::min(at, index_in(n->routines[k].name));
      }
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), name);
    }
    return order;
  };
  // The routines of an order that come to something.
  std::string failure;
  const auto kept_of = [&](const std::vector<std::string>& order) {
    std::vector<std::string> kept;
    for (const std::string& name : order) {
      const MergedText& m = merge(name);
      if (!m.result.ok() && failure.empty()) failure = m.result.reason;
      if (!m.text.empty()) kept.push_back(name);
    }
    return kept;
  };
  // An Asm routine that the user made run on into the next keeps its next:
  // the routines that would follow it otherwise, of those the skeleton
  // adds, are put into `followers`; true when it is kept.
  const auto keeps_next = [&](const std::vector<std::string>& kept,
                              RoutineNames* followers) {
    bool keeps = true;
    for (size_t i = 0; asm_file && i < y->routines.size(); ++i) {
      const RoutinePiece& p = y->routines[i];
      if (!p.falls_through) continue;
      if (const auto pb = in_b.find(p.name);
          pb != in_b.end() && b->routines[pb->second].falls_through) {
        continue;
      }
      const std::string next =
          i + 1 < y->routines.size() ? y->routines[i + 1].name : "";
      const auto at = std::find(kept.begin(), kept.end(), p.name);
      if (at == kept.end()) continue;
      const std::string out_next = at + 1 == kept.end() ? "" : *(at + 1);
      if (next == out_next) continue;
      keeps = false;
      if (followers != nullptr && !out_next.empty() &&
          !in_y.contains(out_next)) {
        followers->insert(out_next);
      }
    }
    return keeps;
  };

  const std::vector<std::string> generated_order =
      kept_of(whole_order(merged_order, {}));
  RoutineNames left_out;
  if (!keeps_next(generated_order, &left_out)) doubt = true;
  std::vector<std::string> file_order = generated_order;
  if (doubt) {
    std::vector<std::string> as_in_file = common;
    file_order = kept_of(whole_order(as_in_file, left_out));
    if (!keeps_next(file_order, nullptr)) {
      Fails(why, "a routine would run on into another");
      return std::nullopt;
    }
  }
  if (!failure.empty()) {
    MergedText failed;
    failed.result =
        Result<MergeStatus>::Fail(MergeStatus::kFailed, std::move(failure));
    return failed;
  }

  // Where the two orders differ: the routines from the first place they
  // differ at to the last.
  size_t same_start = 0;
  while (same_start < file_order.size() &&
         same_start < generated_order.size() &&
         file_order[same_start] == generated_order[same_start]) {
    ++same_start;
  }
  size_t same_end = 0;
  while (same_end < file_order.size() - same_start &&
         same_end < generated_order.size() - same_start &&
         file_order[file_order.size() - 1 - same_end] ==
             generated_order[generated_order.size() - 1 - same_end]) {
    ++same_end;
  }
  const auto joined = [&](const std::vector<std::string>& order, size_t from,
                          size_t to, bool& clean) {
    std::string text;
    for (size_t i = from; i < to; ++i) {
      const MergedText& m = merged.at(order[i]);
      clean = clean && m.clean;
      text += m.text;
      if (!text.empty() && text.back() != '\n') text += line_end;
    }
    return text;
  };

  std::vector<MergedText> pieces;
  pieces.push_back(MergePiece(b->Text(0, b->head_end), y->Text(0, y->head_end),
                              n->Text(0, n->head_end)));
  for (size_t i = 0; i < same_start; ++i) {
    pieces.push_back(merged.at(generated_order[i]));
  }
  if (same_start < file_order.size() - same_end ||
      same_start < generated_order.size() - same_end) {
    bool clean = true;
    std::string yours =
        joined(file_order, same_start, file_order.size() - same_end, clean);
    std::string theirs = joined(generated_order, same_start,
                                generated_order.size() - same_end, clean);
    if (!clean) {
      Fails(why, "routines in doubt of their order hold conflicts");
      return std::nullopt;
    }
    RoutineNames in_doubt(
        generated_order.begin() + static_cast<std::ptrdiff_t>(same_start),
        generated_order.end() - static_cast<std::ptrdiff_t>(same_end));
    in_doubt.insert(
        file_order.begin() + static_cast<std::ptrdiff_t>(same_start),
        file_order.end() - static_cast<std::ptrdiff_t>(same_end));
    std::string base_side;
    for (const RoutinePiece& p : b->routines) {
      if (in_doubt.contains(p.name)) base_side += b->Text(p);
    }
    MergedText block;
    block.clean = false;
    block.notes.push_back(OrderNote(in_doubt));
    block.text = ConflictBlock(yours, base_side, theirs, line_end);
    pieces.push_back(std::move(block));
  }
  for (size_t i = generated_order.size() - same_end; i < generated_order.size();
       ++i) {
    pieces.push_back(merged.at(generated_order[i]));
  }
  pieces.push_back(MergePiece(b->Text(b->tail_start, b->lines.size()),
                              y->Text(y->tail_start, y->lines.size()),
                              n->Text(n->tail_start, n->lines.size())));
  MergedText result;
  result.clean = true;
  for (MergedText& piece : pieces) {
    if (!piece.result.ok()) return std::move(piece);
    if (piece.text.empty()) continue;
    if (!result.text.empty() && result.text.back() != '\n') {
      result.text += line_end;
    }
    result.text += piece.text;
    result.clean = result.clean && piece.clean;
    result.notes.insert(result.notes.end(), piece.notes.begin(),
                        piece.notes.end());
  }
  for (const auto& [name, routine] : new_routines) {
    if (routine.kind == NewRoutine::Kind::kOtherForm && in_n.contains(name)) {
      result.clean = false;
      result.notes.push_back(SecondDefinitionNote(name, routine));
    }
  }
  return result;
}

}  // namespace brisk
