<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Main.Title">
        <source>Linkpace</source>
        <translation>Linkpace</translation>
    </message>
    <message id="Charts.Detail.Quality.Excellent">
        <source>Excellent</source>
        <translation>Excellent</translation>
    </message>
    <message id="Charts.Detail.Quality.Strong">
        <source>Strong</source>
        <translation>Strong</translation>
    </message>
    <message id="Charts.Detail.Quality.Good">
        <source>Good</source>
        <translation>Good</translation>
    </message>
    <message id="Charts.Detail.Quality.Fair">
        <source>Fair</source>
        <translation>Fair</translation>
    </message>
    <message id="Charts.Detail.Quality.Weak">
        <source>Weak</source>
        <translation>Weak</translation>
    </message>
    <message id="Charts.Detail.Quality.Bad">
        <source>Bad</source>
        <translation>Bad</translation>
    </message>
    <message id="List.NetworkName.HiddenNetwork">
        <source>Hidden Network</source>
        <translation>Hidden Network</translation>
    </message>
    <message id="Filter.Mode.Unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="Filter.Vendor.Unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="Filter.NetworkName">
        <source>Network Name</source>
        <translation>Network Name</translation>
    </message>
    <message id="Filter.Mode">
        <source>PHY Mode</source>
        <translation>PHY Mode</translation>
    </message>
    <message id="Filter.ChannelWidth">
        <source>Channel Width</source>
        <translation>Channel Width</translation>
    </message>
    <message id="Filter.Security">
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message id="Filter.Vendor">
        <source>Vendor</source>
        <translation>Vendor</translation>
    </message>
    <message id="Security">
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message id="PHY">
        <source>PHY</source>
        <translation>PHY</translation>
    </message>
    <message id="Country">
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message id="LAN">
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message id="Gateway">
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message id="WAN">
        <source>WAN</source>
        <translation>WAN</translation>
    </message>
    <message id="RSSI">
        <source>RSSI</source>
        <translation>RSSI</translation>
    </message>
    <message id="Noise">
        <source>Noise</source>
        <translation>Noise</translation>
    </message>
    <message id="TXRate">
        <source>Tx Rate</source>
        <translation>Tx Rate</translation>
    </message>
    <message id="Channel">
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message id="Band">
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message id="ChannelWidth">
        <source>Channel Width</source>
        <translation>Channel Width</translation>
    </message>
    <message id="DNS">
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message id="NetworkUsage">
        <source>Traffic</source>
        <translation>Traffic</translation>
    </message>
    <message id="OpenMain">
        <source>Open Linkpace</source>
        <translation>Open Linkpace</translation>
    </message>
    <message id="AutoLogin">
        <source>Launch at Login</source>
        <translation>Launch at Login</translation>
    </message>
    <message id="Quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="Preferences">
        <source>Preferences…</source>
        <translation>Preferences…</translation>
    </message>
    <message id="Save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="Rating.Title">
        <source>Do you like Linkpace?</source>
        <translation>Do you like Linkpace?</translation>
    </message>
    <message id="Rating.Like">
        <source>Yes, rate it</source>
        <translation>Yes, rate it</translation>
    </message>
    <message id="Preference.Feedback">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
</context>
</TS>
