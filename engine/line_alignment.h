#pragma once

#include <string>
#include <vector>

namespace zalk {

// Which lines of `now` are lines of `before` left as they were, in order: for each line of `now`,
// the index of the line of `before` it is (a longest common subsequence of whole lines), or -1
// for a line that was typed or changed. Lines before and after all changes are matched
// directly; the part between them is aligned exactly up to about 16 million line pairs, and
// beyond that left unmatched (a document rebuilt wholesale matches nothing).
std::vector<int> MatchUnchangedLines(const std::vector<std::string> &before,
                                     const std::vector<std::string> &now);

} // namespace zalk
