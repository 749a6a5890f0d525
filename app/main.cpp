#include <cstdio>

int main(int argc, char** argv) {
    std::printf("Tarnwick %s\n", TARNWICK_VERSION);
    return 0;
}
