// Checked under Wine: the library's errors, thrown by the program's own helpers, still reach a catch of std::exception.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

int caught = 0;

template <typename F>
void Expect(const char* name, F f) {
    try {
        f();
        std::printf("not thrown %s\n", name);
    } catch (const std::exception& e) {
        std::printf("caught %s: %s\n", name, e.what());
        ++caught;
    }
}

}  // namespace

int main(int argc, char**) {
    std::string text;
    std::vector<int> numbers(static_cast<size_t>(argc));
    Expect("length", [&] { text.resize(text.max_size() + 1u); });
    Expect("range", [&] { numbers.at(numbers.size() + 2) = 1; });
    Expect("argument", [&] { std::printf("%d\n", std::stoi("x")); });
    Expect("reserve", [&] { numbers.reserve(numbers.max_size() + 1u); });
    return caught == 4 ? 0 : 1;
}
