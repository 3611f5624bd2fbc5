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
</context>
</TS>
