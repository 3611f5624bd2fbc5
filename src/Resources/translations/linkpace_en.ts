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
    <message id="Charts.Spectrum.NotDrawn">
        <source>%1 not drawn: not on a 2.4 or 5 GHz channel</source>
        <translation>%1 not drawn: not on a 2.4 or 5 GHz channel</translation>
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
    <message id="WifiScan.Title">
        <source>Wi-Fi Scanner</source>
        <translation>Wi-Fi Scanner</translation>
    </message>
    <message id="WifiScan.Title.Scanning">
        <source>Scanning</source>
        <translation>Scanning</translation>
    </message>
    <message id="WifiScan.Title.NotScanning">
        <source>Not scanning</source>
        <translation>Not scanning</translation>
    </message>
    <message id="WifiScan.Title.ScanFailed">
        <source>No scan: Wi-Fi is off or there is no Wi-Fi device</source>
        <translation>No scan: Wi-Fi is off or there is no Wi-Fi device</translation>
    </message>
    <message id="WifiScan.Title.NoResult">
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message id="WifiScan.Start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="WifiScan.Stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="WifiScan.Panel.Sidebar">
        <source>Groups</source>
        <translation>Groups</translation>
    </message>
    <message id="WifiScan.Panel.Charts">
        <source>Charts</source>
        <translation>Charts</translation>
    </message>
    <message id="WifiScan.Close.title">
        <source>Close the scanner?</source>
        <translation>Close the scanner?</translation>
    </message>
    <message id="WifiScan.Close.description">
        <source>Closing the window stops scanning. The networks found so far are kept until Linkpace quits.</source>
        <translation>Closing the window stops scanning. The networks found so far are kept until Linkpace quits.</translation>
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
        <source>&amp;Open Linkpace</source>
        <translation>&amp;Open Linkpace</translation>
    </message>
    <message id="AutoLogin">
        <source>&amp;Launch at Login</source>
        <translation>&amp;Launch at Login</translation>
    </message>
    <message id="Quit">
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message id="Preferences">
        <source>&amp;Preferences…</source>
        <translation>&amp;Preferences…</translation>
    </message>
    <message id="Save">
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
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
    <message id="Banner.Get">
        <source>Get</source>
        <translation>Get</translation>
    </message>
    <message id="ScanQRCode">
        <source>Scan the code with your phone's camera to get Linkpace for iPhone.</source>
        <translation>Scan the code with your phone's camera to get Linkpace for iPhone.</translation>
    </message>
    <message id="Main.WifiDetails">
        <source>Wi-Fi</source>
        <translation>Wi-Fi</translation>
    </message>
    <message id="Main.SpeedTest">
        <source>Speed test</source>
        <translation>Speed test</translation>
    </message>
    <message id="Main.Options">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="Local_IP">
        <source>Local IP</source>
        <translation>Local IP</translation>
    </message>
    <message id="Gateway_IP">
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message id="Public_IP">
        <source>Public IP</source>
        <translation>Public IP</translation>
    </message>
    <message id="Mac">
        <source>MAC address</source>
        <translation>MAC address</translation>
    </message>
    <message id="BSSID">
        <source>BSSID</source>
        <translation>BSSID</translation>
    </message>
    <message id="Ping">
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message id="Download">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="Upload">
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
    <message id="Start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="PrepareStart">
        <source>Finding test servers…</source>
        <translation>Finding test servers…</translation>
    </message>
    <message id="PrepareSuccess">
        <source>Test servers ready</source>
        <translation>Test servers ready</translation>
    </message>
    <message id="PrepareNoServer">
        <source>No test server yet: looking again</source>
        <translation>No test server yet: looking again</translation>
    </message>
    <message id="PrepareUnreachable">
        <source>No test server can be reached</source>
        <translation>No test server can be reached</translation>
    </message>
    <message id="SpeedTestDraining">
        <source>Waiting for the link to clear…</source>
        <translation>Waiting for the link to clear…</translation>
    </message>
    <message id="SpeedTestFailed">
        <source>The speed test failed</source>
        <translation>The speed test failed</translation>
    </message>
    <message id="HistoryUnavailable">
        <source>The history cannot be opened</source>
        <translation>The history cannot be opened</translation>
    </message>
    <message id="HistorySaveFailed">
        <source>The test could not be saved in the history</source>
        <translation>The test could not be saved in the history</translation>
    </message>
    <message id="SettingsUnwritable">
        <source>The settings cannot be saved: changes last until Linkpace quits.</source>
        <translation>The settings cannot be saved: changes last until Linkpace quits.</translation>
    </message>
    <message id="History">
        <source>History</source>
        <translation>History</translation>
    </message>
    <message id="Refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="DisplayStatusBar">
        <source>Show the network name in the panel</source>
        <translation>Show the network name in the panel</translation>
    </message>
    <message id="DisplaySpeedInStatusBar">
        <source>Show the live receive and send rates in the panel</source>
        <translation>Show the live receive and send rates in the panel</translation>
    </message>
    <message id="CheckPhishingWifi">
        <source>Warn when a known network turns up with a new access point</source>
        <translation>Warn when a known network turns up with a new access point</translation>
    </message>
    <message id="referiOS">
        <source>Linkpace on your phone</source>
        <translation>Linkpace on your phone</translation>
    </message>
    <message id="ExploreWifi">
        <source>Explore Wi-Fi:</source>
        <translation>Explore Wi-Fi:</translation>
    </message>
    <message id="Main.ExploreWifi.More">
        <source>and %1 more</source>
        <translation>and %1 more</translation>
    </message>
    <message id="TrustAction">
        <source>Trust it</source>
        <translation>Trust it</translation>
    </message>
    <message id="SuspiciousAction">
        <source>Suspicious</source>
        <translation>Suspicious</translation>
    </message>
    <message id="PhishingWifiTitle">
        <source>New access point for </source>
        <translation>New access point for </translation>
    </message>
    <message id="PhishingWifiMsg1">
        <source>Access points seen before: </source>
        <translation>Access points seen before: </translation>
    </message>
    <message id="PhishingWifiMsg2">
        <source>Joined now: </source>
        <translation>Joined now: </translation>
    </message>
    <message id="AddLoginTitle">
        <source>Start Linkpace when you log in?</source>
        <translation>Start Linkpace when you log in?</translation>
    </message>
    <message id="AddLoginMSG">
        <source>Linkpace then starts with your session, so its panel item is always there.</source>
        <translation>Linkpace then starts with your session, so its panel item is always there.</translation>
    </message>
    <message id="List.Type.NetworkName">
        <source>Network Name</source>
        <translation>Network Name</translation>
    </message>
    <message id="List.Type.NetworkName.description">
        <source>The network&apos;s name (SSID), with a lock when it is secured.</source>
        <translation>The network&apos;s name (SSID), with a lock when it is secured.</translation>
    </message>
    <message id="List.Type.BSSID">
        <source>BSSID</source>
        <translation>BSSID</translation>
    </message>
    <message id="List.Type.BSSID.description">
        <source>The access point&apos;s hardware address.</source>
        <translation>The access point&apos;s hardware address.</translation>
    </message>
    <message id="List.Type.Annotations">
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message id="List.Type.Annotations.description">
        <source>Your own note on the network, kept until Linkpace quits.</source>
        <translation>Your own note on the network, kept until Linkpace quits.</translation>
    </message>
    <message id="List.Type.Vendor">
        <source>Vendor</source>
        <translation>Vendor</translation>
    </message>
    <message id="List.Type.Vendor.description">
        <source>The access point&apos;s maker, found from its address.</source>
        <translation>The access point&apos;s maker, found from its address.</translation>
    </message>
    <message id="List.Type.Channel">
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message id="List.Type.Channel.description">
        <source>The channel number the network uses.</source>
        <translation>The channel number the network uses.</translation>
    </message>
    <message id="List.Type.ChannelWidth">
        <source>Channel Width</source>
        <translation>Channel Width</translation>
    </message>
    <message id="List.Type.ChannelWidth.description">
        <source>How wide the network&apos;s channel is.</source>
        <translation>How wide the network&apos;s channel is.</translation>
    </message>
    <message id="List.Type.NoiseLevel">
        <source>Noise</source>
        <translation>Noise</translation>
    </message>
    <message id="List.Type.NoiseLevel.description">
        <source>The noise level on the channel, in dBm.</source>
        <translation>The noise level on the channel, in dBm.</translation>
    </message>
    <message id="List.Type.SNR">
        <source>SNR</source>
        <translation>SNR</translation>
    </message>
    <message id="List.Type.SNR.description">
        <source>Signal-to-noise ratio in dB: the higher, the cleaner the signal.</source>
        <translation>Signal-to-noise ratio in dB: the higher, the cleaner the signal.</translation>
    </message>
    <message id="List.Type.Signal">
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message id="List.Type.Signal.description">
        <source>The signal when the network was first seen, with the strongest seen since behind it.</source>
        <translation>The signal when the network was first seen, with the strongest seen since behind it.</translation>
    </message>
    <message id="List.Type.MaxSignal">
        <source>Max Signal</source>
        <translation>Max Signal</translation>
    </message>
    <message id="List.Type.MaxSignal.description">
        <source>The strongest signal seen from the network.</source>
        <translation>The strongest signal seen from the network.</translation>
    </message>
    <message id="List.Type.MinSignal">
        <source>Min Signal</source>
        <translation>Min Signal</translation>
    </message>
    <message id="List.Type.MinSignal.description">
        <source>The weakest signal seen from the network.</source>
        <translation>The weakest signal seen from the network.</translation>
    </message>
    <message id="List.Type.AvgSignal">
        <source>Avg Signal</source>
        <translation>Avg Signal</translation>
    </message>
    <message id="List.Type.AvgSignal.description">
        <source>The mean signal over every scan that saw the network.</source>
        <translation>The mean signal over every scan that saw the network.</translation>
    </message>
    <message id="List.Type.Band">
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message id="List.Type.Band.description">
        <source>The frequency band the network uses.</source>
        <translation>The frequency band the network uses.</translation>
    </message>
    <message id="List.Type.Mode">
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message id="List.Type.Mode.description">
        <source>The 802.11 modes the network offers.</source>
        <translation>The 802.11 modes the network offers.</translation>
    </message>
    <message id="List.Type.MaxRate">
        <source>Max Rate</source>
        <translation>Max Rate</translation>
    </message>
    <message id="List.Type.MaxRate.description">
        <source>The highest data rate the network offers.</source>
        <translation>The highest data rate the network offers.</translation>
    </message>
    <message id="List.Type.Security">
        <source>Security</source>
        <translation>Security</translation>
    </message>
    <message id="List.Type.Security.description">
        <source>The kinds of security the network offers.</source>
        <translation>The kinds of security the network offers.</translation>
    </message>
    <message id="List.Type.CountryCode">
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message id="List.Type.CountryCode.description">
        <source>The country the access point says it is set up for.</source>
        <translation>The country the access point says it is set up for.</translation>
    </message>
    <message id="List.FilterSearch.Title">
        <source>Name, vendor, BSSID or channel</source>
        <translation>Name, vendor, BSSID or channel</translation>
    </message>
    <message id="List.Filter.All">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="List.Filter.LowBand">
        <source>2.4 GHz</source>
        <translation>2.4 GHz</translation>
    </message>
    <message id="List.Filter.HighBand">
        <source>5 GHz</source>
        <translation>5 GHz</translation>
    </message>
    <message id="List.Filter.Open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="List.Filter.Secure">
        <source>Secure</source>
        <translation>Secure</translation>
    </message>
    <message id="Preferences.Title">
        <source>Preferences</source>
        <translation>Preferences</translation>
    </message>
    <message id="Preferences.Columns">
        <source>Columns</source>
        <translation>Columns</translation>
    </message>
</context>
</TS>
