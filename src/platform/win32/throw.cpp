// The win32 build's own std::__throw_* helpers: plain exceptions that carry the library's text unformatted.
#include <exception>
#include <new>
#include <typeinfo>

// libstdc++'s helpers build std::logic_error and its kin from a message, which
// pulls in the reference-counted string, the message formatting of
// __throw_out_of_range_fmt and std::system_error's categories: about 70 KB of
// the program, for errors that only end it or that one catch of std::exception
// answers. Defining every helper of the library's object here keeps that object
// out of the link (a helper left out would bring it back, and the link would
// then fail on the doubled names, so none can be missed silently). What a throw
// gives is a std::exception whose what() is the library's text as it came.
namespace {

class PlainError final : public std::exception {
public:
    explicit PlainError(const char* text) noexcept : text_(text != nullptr ? text : "error") {}
    const char* what() const noexcept override { return text_; }

private:
    const char* text_;  // the library passes literals, which outlive the exception
};

}  // namespace

namespace std {

void __throw_bad_exception() { throw std::bad_exception(); }
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
void __throw_bad_cast() { throw std::bad_cast(); }
void __throw_bad_typeid() { throw std::bad_typeid(); }
void __throw_logic_error(const char* text) { throw PlainError(text); }
void __throw_domain_error(const char* text) { throw PlainError(text); }
void __throw_invalid_argument(const char* text) { throw PlainError(text); }
void __throw_length_error(const char* text) { throw PlainError(text); }
void __throw_out_of_range(const char* text) { throw PlainError(text); }
void __throw_out_of_range_fmt(const char* format, ...) { throw PlainError(format); }
void __throw_runtime_error(const char* text) { throw PlainError(text); }
void __throw_range_error(const char* text) { throw PlainError(text); }
void __throw_overflow_error(const char* text) { throw PlainError(text); }
void __throw_underflow_error(const char* text) { throw PlainError(text); }
void __throw_system_error(int) { throw PlainError("system error"); }

}  // namespace std
