// Loses one block allocated by code of ours. Built only with the sanitizers and the game's
// leak suppressions compiled in: the leak check must still report this leak, so a suppression
// of the graphics driver's leaks that grew broad enough to hide our own fails ./check.
#include <cstdio>
#include <cstring>

namespace {

[[gnu::noinline]] void LoseABlock() {
  char* block = new char[240];
  std::strcpy(block, "lost");
  std::printf("%s\n", block);
}

}  // namespace

int main() {
  LoseABlock();
  return 0;
}
