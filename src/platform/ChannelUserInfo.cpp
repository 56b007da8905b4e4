#include "platform/ChannelUserInfo.h"

#include <fmt/format.h>

#include "engine/object/TypeBuilder.h"

namespace Corvane {

namespace {

/// A JSON string: quotation mark and reverse solidus escaped, control characters as the short escapes or \u00xx.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

void ChannelUserInfo::Describe(Engine::TypeBuilder<ChannelUserInfo>& type) {
    type.Named("Corvane.ChannelUserInfo");
    type.Constructor<>();
    type.Field<&ChannelUserInfo::ZoneID>("ZoneID");
    type.Field<&ChannelUserInfo::ZoneName>("ZoneName");
    type.Field<&ChannelUserInfo::RoleID>("RoleID");
    type.Field<&ChannelUserInfo::RoleName>("RoleName");
    type.Field<&ChannelUserInfo::RoleLevel>("RoleLevel");
    type.Field<&ChannelUserInfo::Currency>("Currency");
    type.Field<&ChannelUserInfo::Diamond>("Diamond");
    type.Field<&ChannelUserInfo::VIP>("VIP");
    type.Field<&ChannelUserInfo::GuildName>("GuildName");
    type.Field<&ChannelUserInfo::UserID>("UserID");
    type.Field<&ChannelUserInfo::CreateTime>("CreateTime");
    type.Field<&ChannelUserInfo::ProductName>("ProductName");
    type.Field<&ChannelUserInfo::ProductDesc>("ProductDesc");
    type.Field<&ChannelUserInfo::Ratio>("Ratio");
    type.Field<&ChannelUserInfo::paramStr>("paramStr");
    type.Field<&ChannelUserInfo::RoleCapability>("RoleCapability");
}

std::string ChannelUserInfo::GetJson() const {
    // No blank follows the comma after CreateTime: the channel's side reads the text as it has always come.
    return fmt::format(
        "{{\"ZoneID\": {}, \"ZoneName\": {}, \"RoleID\": {}, \"RoleName\": {}, \"RoleLevel\": {}, \"Currency\": {}, "
        "\"Diamond\": {}, \"VIP\": {}, \"GuildName\": {}, \"UserID\": {}, \"CreateTime\": \"{}\",\"ProductName\": {}, "
        "\"ProductDesc\": {}, \"Ratio\": {}, \"paramStr\": {}, \"roleCapability\": {}}}",
        ZoneID, Quoted(ZoneName), RoleID, Quoted(RoleName), RoleLevel, Currency, Diamond, VIP, Quoted(GuildName),
        Quoted(UserID), CreateTime, Quoted(ProductName), Quoted(ProductDesc), Quoted(Ratio), Quoted(paramStr),
        Quoted(RoleCapability));
}

}  // namespace Corvane
