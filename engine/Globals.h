#pragma once
// What the engine keeps for the whole process, put back to where a run
// starts: the scene manager (no scene, view, preloader or audio; the frame
// rate), density 1, English, no preloader, no sprite frames, the log to stderr with
// nothing said once yet, and the random streams seeded with 1. Tests play
// many runs in one process; each fixture starts and ends every test with this
// one call. The asset root stays, for each fixture to name, and with it the
// pictures already decoded from it (a new root empties the texture cache).
namespace eng {

void resetGlobals();

}  // namespace eng
