// CheckedCell: mutable state shared through counted pointers, with borrows checked at run time.
// Any number of shared borrows, or one exclusive borrow; a conflicting borrow is fatal. This is
// what keeps a callback from mutating a model or a timer list that is being walked.
#pragma once

#include "core/base/fatal.h"

#include <cstdint>
#include <utility>

namespace korva {

template <typename T>
class CheckedCell {
public:
    class Ref {
    public:
        explicit Ref(const CheckedCell& cell)
            : cell_(&cell) {
            if (cell.borrows_ < 0) [[unlikely]] {
                fatal("already mutably borrowed: BorrowError");
            }
            ++cell.borrows_;
        }
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;
        ~Ref() { --cell_->borrows_; }
        const T& operator*() const { return cell_->value_; }
        const T* operator->() const { return &cell_->value_; }

    private:
        const CheckedCell* cell_;
    };

    class RefMut {
    public:
        explicit RefMut(CheckedCell& cell)
            : cell_(&cell) {
            if (cell.borrows_ != 0) [[unlikely]] {
                fatal("already borrowed: BorrowMutError");
            }
            cell.borrows_ = -1;
        }
        RefMut(const RefMut&) = delete;
        RefMut& operator=(const RefMut&) = delete;
        ~RefMut() { cell_->borrows_ = 0; }
        T& operator*() const { return cell_->value_; }
        T* operator->() const { return &cell_->value_; }

    private:
        CheckedCell* cell_;
    };

    CheckedCell() = default;
    template <typename... Args>
    explicit CheckedCell(std::in_place_t, Args&&... args)
        : value_(std::forward<Args>(args)...) {}
    CheckedCell(const CheckedCell&) = delete;
    CheckedCell& operator=(const CheckedCell&) = delete;

    Ref borrow() const { return Ref(*this); }
    RefMut borrow_mut() { return RefMut(*this); }

    bool is_borrowed() const { return borrows_ != 0; }
    bool is_borrowed_mut() const { return borrows_ < 0; }

    // Access without a borrow, for the owner that knows nobody else can be looking.
    T& get_unchecked() { return value_; }

private:
    T value_{};
    // Positive: that many shared borrows; -1: one exclusive borrow.
    mutable std::int32_t borrows_ = 0;
};

} // namespace korva
