// Two reads of one texture blended by the beat: b of the first, 1 - b of the second.
layout(std140) uniform PS_Globals {
    vec4 fs_beat_alpha;
};

uniform sampler2D color_texture; // t0

in vec2 v_uv0;
in vec2 v_uv1;
layout(location = 0) out vec4 o_color;

void main()
{
    float beat = fs_beat_alpha.x;
    o_color = texture(color_texture, v_uv0) * beat + texture(color_texture, v_uv1) * (1.0 - beat);
}
