#pragma once

#include <cstdint>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Corvane {

/// The player's data that the channel operations hand to the channel's SDK, as a JSON text.
struct ChannelUserInfo {
    static void Describe(Engine::TypeBuilder<ChannelUserInfo>& type);

    /// One JSON object of the sixteen members, laid out exactly as the channel's SDK expects it.
    std::string GetJson() const;

    int32_t ZoneID = 0;
    std::string ZoneName;
    int32_t RoleID = 0;
    std::string RoleName;
    int32_t RoleLevel = 0;
    int32_t Currency = 0;
    int32_t Diamond = 0;
    int32_t VIP = 0;
    std::string GuildName;
    std::string UserID;
    int64_t CreateTime = 0;
    std::string ProductName;
    std::string ProductDesc;
    std::string Ratio;
    std::string paramStr;
    std::string RoleCapability;
};

}  // namespace Corvane
