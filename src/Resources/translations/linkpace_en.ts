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
    <message id="Charts.Detail.Title">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="Charts.SignalStrength.Title">
        <source>Signal Strength</source>
        <translation>Signal Strength</translation>
    </message>
    <message id="Charts.Spectrum.Title">
        <source>Spectrum</source>
        <translation>Spectrum</translation>
    </message>
    <message id="Charts.Detail.NoSelection">
        <source>Select one network in the list to see its details.</source>
        <translation>Select one network in the list to see its details.</translation>
    </message>
    <message id="Charts.NoData">
        <source>No data yet.</source>
        <translation>No data yet.</translation>
    </message>
    <message id="Charts.Detail.Channel">
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message id="Charts.Detail.BottomDescription">
        <source>%1 networks found, %2 shown (%3%)</source>
        <translation>%1 networks found, %2 shown (%3%)</translation>
    </message>
    <message id="Charts.Detail.SSID">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="Charts.Detail.BSSID">
        <source>BSSID</source>
        <translation>BSSID</translation>
    </message>
    <message id="Charts.Detail.Vendor">
        <source>Vendor</source>
        <translation>Vendor</translation>
    </message>
    <message id="Charts.Detail.Type">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="Charts.Detail.Security">
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message id="Charts.Detail.Band">
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message id="Charts.Detail.Mode">
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message id="Charts.Detail.Rate">
        <source>Max Rate</source>
        <translation>Max Rate</translation>
    </message>
    <message id="Charts.Detail.ChannelWidth">
        <source>Channel Width</source>
        <translation>Channel Width</translation>
    </message>
    <message id="Charts.Detail.Quality">
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message id="Charts.Detail.Signal">
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message id="Charts.Detail.Noise">
        <source>Noise</source>
        <translation>Noise</translation>
    </message>
    <message id="Charts.Detail.SNR">
        <source>SNR</source>
        <translation>SNR</translation>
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
