#pragma once
// An unchanging text shared by its copies: one pointer where a string would take 32 bytes in every
// object, and the names and tags of a copied template's thousands of copies (gold pieces, zombies)
// are one block of text each. Copies on any thread are safe (the count is atomic).
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class SharedText {
  public:
    SharedText() = default;  // ""
    explicit SharedText(std::string text) : block_(text.empty() ? nullptr : new Block{{1}, std::move(text)}) {}
    SharedText(const SharedText& other) noexcept : block_(other.block_) {
        if (block_) block_->count.fetch_add(1, std::memory_order_relaxed);
    }
    SharedText(SharedText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedText& operator=(SharedText other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedText() {
        if (block_ && block_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    }

    const std::string& str() const { return block_ ? block_->text : Empty(); }
    bool operator==(std::string_view text) const { return std::string_view(str()) == text; }
    // Whether both hold the same block (then the texts are equal without comparing them).
    bool SharesWith(const SharedText& other) const { return block_ == other.block_; }

  private:
    struct Block {
        std::atomic<uint32_t> count;
        std::string text;
    };
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
    Block* block_ = nullptr;
};

}  // namespace engine
