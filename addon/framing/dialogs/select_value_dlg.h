// The value dialog of "Find and Select Members...": lists, once each and in character-code
// order, the values that the framing-member objects of the current database carry in one
// text parameter (type, use, description, treatment or grade), so that the user can pick
// one instead of typing it. It lives for one choice.
#pragma once
#include <cstdint>
#include <string>

#include "services/dialog.h"

class select_value_dlg : public Archi_frame::Archi_dialog {
public:
    // The kinds: the palette's text rows in order.
    static constexpr std::int32_t type_kind = 0;
    static constexpr std::int32_t use_kind = 1;
    static constexpr std::int32_t description_kind = 2;
    static constexpr std::int32_t treatment_kind = 3;
    static constexpr std::int32_t grade_kind = 4;

    explicit select_value_dlg(std::int32_t kind);
    ~select_value_dlg() override;

    std::string name() const override { return "Select Value Dialog"; }
    // Modal; true when the dialog was closed with OK.
    bool run();
    // The value of the row chosen last; empty until one is.
    const std::string& value() const { return value_; }

    // The member parameter a kind reads; null for a kind outside 0 .. 4.
    static const char* parameter_of(std::int32_t kind);

    void init(std::int64_t data) override;
    void item_changed(short item, std::int64_t data) override;
    short item_clicked(short item, std::int64_t data) override;
    void close(short item) override;

private:
    void fill_values();

    std::int32_t kind_ = type_kind;
    std::string value_;
};
