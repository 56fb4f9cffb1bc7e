// The floor a launch is measured against: a program that only reads and decodes the given image
// files into RGBA with the given number of threads, as the game's decode batch does, and exits.
//   usage: decode_reference WORKERS FILE...
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: decode_reference WORKERS FILE...\n");
        return 2;
    }
    const int workers = std::max(1, std::atoi(argv[1]));
    std::vector<const char*> files(argv + 2, argv + argc);
    IMG_Init(IMG_INIT_PNG);
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            std::ifstream in(files[i], std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
            SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
            SDL_Surface* rgba = s && s->format->format != SDL_PIXELFORMAT_RGBA32
                                    ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (!s) ++failed;
            if (rgba) SDL_FreeSurface(rgba);
            if (s) SDL_FreeSurface(s);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers && size_t(i) < files.size(); ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    IMG_Quit();
    return failed ? 1 : 0;
}
