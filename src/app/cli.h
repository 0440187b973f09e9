// A small option reader shared by the game and the headless runner: "--name value" and flags.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvell::cli {

class Args {
 public:
  Args(int argc, char** argv) : args_(argv + 1, argv + argc) {}
  explicit Args(std::vector<std::string> args) : args_(std::move(args)) {}

  bool flag(std::string_view name) {
    for (size_t i = 0; i < args_.size(); ++i)
      if (args_[i] == name) {
        args_.erase(args_.begin() + static_cast<long>(i));
        return true;
      }
    return false;
  }

  std::optional<std::string> value(std::string_view name) {
    for (size_t i = 0; i < args_.size(); ++i)
      if (args_[i] == name) {
        if (i + 1 >= args_.size()) {
          error_ = "option " + std::string(name) + " needs a value";
          args_.erase(args_.begin() + static_cast<long>(i));
          return std::nullopt;
        }
        std::string v = args_[i + 1];
        args_.erase(args_.begin() + static_cast<long>(i), args_.begin() + static_cast<long>(i) + 2);
        return v;
      }
    return std::nullopt;
  }

  template <class T>
  T number(std::string_view name, T fallback) {
    auto v = value(name);
    if (!v) return fallback;
    T out{};
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    if (ec != std::errc() || p != v->data() + v->size()) {
      error_ = "option " + std::string(name) + ": not a number: " + *v;
      return fallback;
    }
    return out;
  }

  // First argument that is not an option (a sub-command), removed from the list.
  std::optional<std::string> command() {
    if (args_.empty() || args_.front().starts_with("--")) return std::nullopt;
    std::string c = args_.front();
    args_.erase(args_.begin());
    return c;
  }

  // Call after reading every option: anything left over is a mistake.
  std::string error() const {
    if (!error_.empty()) return error_;
    if (!args_.empty()) return "unknown argument: " + args_.front();
    return {};
  }

 private:
  std::vector<std::string> args_;
  std::string error_;
};

}  // namespace karvell::cli
