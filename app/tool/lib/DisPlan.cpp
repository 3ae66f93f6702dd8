/*
 * Plans the disassembler's printing so that the assembler's rules rebuild the same image.
 * PlanBlock picks each list's usual line ending, then repeatedly simulates the assembler's
 * interning over the uses in step order, growing the declared prefix until the remaining items can
 * all be appended by literals. PlanStructure matches if-steps with their else and end-if markers
 * into properly nested blocks. It then reruns key allocation until stable, to find which blocks
 * get their own key back and which must print it.
 */
#include "DisPlan.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "ScriptSyntax.h"

namespace kelvane::tool {
namespace {

// The most common ending among all items but the last (CR LF wins ties).
Eol CommonEol(const std::vector<BlockItem>& items) {
    // Indexed by the Eol value; the last item is left out of the counts because its ending is kept
    // separately as lastEol.
    std::array<size_t, 4> counts{};
    for (size_t i = 0; i + 1 < items.size(); ++i) ++counts[static_cast<size_t>(items[i].eol)];
    // A lone item has nothing to count, so its own ending is used unless it has none.
    if (items.size() == 1 && items[0].eol != Eol::None) return items[0].eol;
    size_t best = 0;
    // Only a strictly larger count replaces best, so the lowest-numbered ending wins ties.
    for (size_t e = 1; e < static_cast<size_t>(Eol::None); ++e) {
        if (counts[e] > counts[best]) best = e;
    }
    return static_cast<Eol>(best);
}

// Simulates the assembler's interning with `declared` items given; returns how many items
// the list holds at the end and records which uses are literals.
size_t Simulate(const std::vector<BlockItem>& items, size_t declared, const BlockPlan& plan,
                std::vector<ItemUse*>& uses) {
    std::unordered_map<std::string_view, size_t> first;
    // emplace keeps the first index on duplicate bytes, so first maps bytes to where interning
    // would find them; the views point into items, which outlive the map.
    for (size_t i = 0; i < declared; ++i) first.emplace(items[i].bytes, i);
    size_t count = declared;
    for (ItemUse* use : uses) {
        use->literal = false;
        if (!use->eligible) continue;
        size_t index = static_cast<size_t>(use->index);
        // Interning a literal returns the first item with those bytes, so a use of a later
        // duplicate must stay an index.
        if (index < count) {
            use->literal = first.at(items[index].bytes) == index;
        } else if (index == count && !first.count(items[index].bytes)) {
            Eol natural = index + 1 == items.size() ? plan.lastEol : plan.eol;
            if (items[index].eol == natural) {
                first.emplace(items[index].bytes, index);
                ++count;
                use->literal = true;
            }
        }
    }
    return count;
}

}  // namespace

BlockPlan PlanBlock(const BlockContent& content, std::vector<ItemUse*>& uses) {
    const std::vector<BlockItem>& items = content.items;
    BlockPlan plan;
    plan.eol = CommonEol(items);
    plan.lastEol = items.empty() ? plan.eol : items.back().eol;
    for (ItemUse* use : uses) {
        use->eligible =
            use->eligible && use->index >= 0 && static_cast<size_t>(use->index) < items.size();
    }
    // Each failed try moves the declared prefix past the item that could not be appended;
    // pathological blocks give up early and declare everything.
    for (int tries = 0; plan.declared < items.size(); ++tries) {
        size_t reached = Simulate(items, plan.declared, plan, uses);
        if (reached == items.size()) return plan;
        // Example: five items, nothing declared, and the uses append items 0 and 1 but not item 2:
        // reached is 2, so three items are declared and the simulation reruns. After 32 tries,
        // everything is declared.
        plan.declared = tries < 32 ? reached + 1 : items.size();
    }
    // Runs when the loop never started or ended with everything declared, so the literal flags
    // match the final prefix.
    Simulate(items, plan.declared, plan, uses);
    return plan;
}

StructurePlan PlanStructure(const std::vector<TScriptStep>& steps) {
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    StructurePlan plan{std::vector<StepRole>(steps.size(), StepRole::Instruction),
                       std::vector<bool>(steps.size(), false)};

    // Marker positions per key, as the engine's marker search compares the raw operand.
    std::map<int16_t, std::vector<size_t>> markers;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Keys are compared as raw Arg1 values; positions are pushed in ascending order, which
        // upper_bound relies on.
        if (IsMarkerCode(steps[i].Code)) markers[steps[i].Arg1].push_back(i);
    }
    auto nextMarker = [&](int16_t key, size_t after) {
        auto it = markers.find(key);
        if (it == markers.end()) return kNone;
        auto pos = std::upper_bound(it->second.begin(), it->second.end(), after);
        return pos == it->second.end() ? kNone : *pos;
    };
    auto plainMarker = [&](size_t i, uint8_t code) {
        const TScriptStep& s = steps[i];
        return s.Code == code && s.Flag == 0 && s.Arg2 == 0 && s.Arg3 == 0;
    };

    struct Open {
        size_t elseAt, endAt;
        bool inElse;
    };
    std::vector<Open> open;
    std::vector<size_t> blocks;  // if-steps accepted, in order
    for (size_t i = 0; i < steps.size(); ++i) {
        // Only the innermost open block is matched, so the steps it claims as else or end-if are
        // not also tried as if-steps.
        if (!open.empty() && open.back().elseAt == i) {
            plan.roles[i] = StepRole::Else;
            open.back().inElse = true;
            continue;
        }
        if (!open.empty() && open.back().endAt == i) {
            plan.roles[i] = StepRole::EndIf;
            open.pop_back();
            continue;
        }
        const TScriptStep& s = steps[i];
        // If-steps with any of the 0xC3 flag bits set stay plain instructions.
        if (!IsIfCode(s.Code) || (s.Flag & 0xC3) != 0) continue;
        size_t elseAt = nextMarker(s.Arg1, i);
        if (elseAt == kNone) continue;
        size_t endAt = elseAt;
        // When the first marker of the key is a plain else, the end-if is the next marker of that
        // key after it; otherwise that first marker must itself be the end-if, and there is no
        // else.
        if (plainMarker(elseAt, OpElse)) {
            endAt = nextMarker(s.Arg1, elseAt);
            if (endAt == kNone) continue;
        } else {
            elseAt = kNone;
        }
        if (!plainMarker(endAt, OpEndIf)) continue;
        size_t regionEnd = kNone;
        if (!open.empty()) {
            const Open& top = open.back();
            // The new block must close before the enclosing block's current part ends. Example:
            // with an outer if at 0, else at 5 and end at 9, an inner block from 2 ending at 6
            // would cross the else and is left flat. With no enclosing block, kNone leaves the end
            // unbounded.
            regionEnd = top.inElse || top.elseAt == kNone ? top.endAt : top.elseAt;
        }
        if (endAt >= regionEnd) continue;
        plan.roles[i] = StepRole::If;
        open.push_back({elseAt, endAt, false});
        blocks.push_back(i);
    }

    // Blocks print without a key when the assembler's allocation gives them theirs; a block
    // whose key it would not give names it, which changes what the others get, so repeat.
    std::vector<bool> implicit(blocks.size(), true);
    // Steps of blocks still printed without a key reserve no key; every other keyed step does.
    // Blocks whose allocated key differs become explicit, which reserves their key and shifts the
    // rest, so rounds repeat until nothing changes. Each change removes at least one implicit
    // block.
    for (int round = 0;; ++round) {
        std::set<int16_t> taken;
        std::set<size_t> implicitSteps;
        for (size_t b = 0; b < blocks.size(); ++b) {
            if (!implicit[b]) continue;
            implicitSteps.insert(blocks[b]);
            size_t elseAt = nextMarker(steps[blocks[b]].Arg1, blocks[b]);
            implicitSteps.insert(elseAt);
            // A block with an else also frees its end-if marker.
            if (plan.roles[elseAt] == StepRole::Else) {
                implicitSteps.insert(nextMarker(steps[blocks[b]].Arg1, elseAt));
            }
        }
        size_t implicitCount = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            bool keyed = IsIfCode(steps[i].Code) || IsMarkerCode(steps[i].Code);
            if (keyed && !implicitSteps.count(i)) taken.insert(steps[i].Arg1);
        }
        for (bool b : implicit) implicitCount += b;
        auto keys = AllocateKeys(implicitCount, taken);
        bool changed = false;
        size_t next = 0;
        for (size_t b = 0; b < blocks.size(); ++b) {
            if (!implicit[b]) continue;
            // If allocation fails, or after 32 rounds, every remaining implicit block becomes
            // explicit.
            if (!keys || round >= 32 || (*keys)[next] != steps[blocks[b]].Arg1) {
                implicit[b] = false;
                changed = true;
            }
            ++next;
        }
        if (!changed) break;
    }
    for (size_t b = 0; b < blocks.size(); ++b) plan.explicitKey[blocks[b]] = !implicit[b];
    return plan;
}

}  // namespace kelvane::tool
