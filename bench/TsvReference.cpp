#include <algorithm>
#include <cstdio>
#include <vector>

// What writing a listing costs at best: the bytes of an expected output, read into one buffer, then
// written to standard output in large pieces. tsv_throughput.sh times quillforge-cli against it on
// the same bytes, whole process against whole process.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quillforge_tsv_reference FILE\n", stderr);
        return 2;
    }
    std::FILE* In = std::fopen(argv[1], "rb");
    if (In == nullptr || std::fseek(In, 0, SEEK_END) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const long Size = std::ftell(In);
    std::rewind(In);
    std::vector<char> Bytes(static_cast<std::size_t>(std::max(Size, 0L)));
    if (std::fread(Bytes.data(), 1, Bytes.size(), In) != Bytes.size()) {
        std::perror(argv[1]);
        return 1;
    }
    std::fclose(In);
    // As large as the pieces quillforge-cli hands to its stream, and more.
    constexpr std::size_t Piece = std::size_t{1} << 20;
    for (std::size_t At = 0; At < Bytes.size(); At += Piece)
        if (std::fwrite(Bytes.data() + At, 1, std::min(Piece, Bytes.size() - At), stdout) == 0)
            return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
