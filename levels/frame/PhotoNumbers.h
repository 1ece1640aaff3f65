#pragma once
// The numbers of the photos: "screenshot<n>.png" in the writable directory, counted up across
// the levels and across launches, so that a new photo never overwrites one taken before.

#include <string>

namespace game {

// "screenshot<n>.png", the name photo n is saved under.
std::string photoFileName(int n);

// The highest n of an entry "screenshot<n>.png" in `directory` (n written as the counter
// writes it: decimal, no sign, no leading zero), or 0 when there is none or the directory
// cannot be read. Any entry counts, a folder too: its name is taken. Numbers too large to
// count on from are not ours and are skipped.
int highestSavedPhoto(const std::string& directory);

// The number of the next photo: one more than both the last number of this run and the
// highest one already saved.
int nextPhotoNumber(const std::string& directory, int last);

}  // namespace game
