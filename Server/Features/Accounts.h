#pragma once

#include "Server/Features/Call.h"

// What every account has, however its owner signs in: a unique name, a public id and a cloud copy of the profile.
namespace Tavrin::Server::Accounts {

// The refusal of a sender whose allowance of new accounts is spent.
inline constexpr std::string_view TooManyNew = "too many new accounts from your network, try again later";

// The name is made of the letters and digits of `nameSource` up to any '@', numbered if somebody has it already.
PlayerId Create(Database& db, std::string_view nameSource);

// Opens a session for a player whose credentials have been checked.
Answer SignIn(Database& db, PlayerId player, Time now);

// Refuses a profile that must not be stored. A save that names in `base` the revision of the copy that it was made
// from (Data::CopyRevision) is refused while another copy is stored, and the answer carries the stored copy.
Plan PlanSave(Call& call);

// Tells a device whether the stored copy is still the one that it names in `base`: the stored copy's `revision`, and
// in `profile` the stored copy itself only when it is another, so that a device in step pays for a few bytes.
Answer Check(Call& call);

} // namespace Tavrin::Server::Accounts
