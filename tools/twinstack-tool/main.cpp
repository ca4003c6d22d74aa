#include <cstdio>

int main() {
    std::puts("twinstack-tool");
    return 0;
}
