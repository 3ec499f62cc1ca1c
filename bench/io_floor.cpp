// The I/O floor of a batch run: reads the whole input in 1 MiB blocks and writes as many bytes
// as the scored output has, doing no other work.
//   io_floor INPUT OUTPUT OUTPUT_BYTES
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fputs("usage: io_floor INPUT OUTPUT OUTPUT_BYTES\n", stderr);
        return 2;
    }
    std::FILE *in = std::fopen(argv[1], "rb");
    std::FILE *out = std::fopen(argv[2], "wb");
    if (!in || !out) {
        std::perror("io_floor");
        return 1;
    }
    std::vector<char> block(1 << 20);
    unsigned long long toWrite = std::strtoull(argv[3], nullptr, 10);
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) {
        const std::size_t now = toWrite < got ? static_cast<std::size_t>(toWrite) : got;
        if (std::fwrite(block.data(), 1, now, out) != now)
            return 1;
        toWrite -= now;
    }
    for (; toWrite > 0;) {
        const std::size_t now =
            toWrite < block.size() ? static_cast<std::size_t>(toWrite) : block.size();
        if (std::fwrite(block.data(), 1, now, out) != now)
            return 1;
        toWrite -= now;
    }
    return std::fclose(out) == 0 && std::fclose(in) == 0 ? 0 : 1;
}
