# Orlith Standard Audio Library

fn play_tone(frequency: Int, duration_ms: Int):
    audio_play_tone(frequency, duration_ms)

fn play_beep():
    audio_play_tone(440, 100)

fn play_sound(path: String):
    audio_play_sound(path)

fn stop_audio():
    audio_stop_all()
