// The vertex colour, scaled by a tint.
layout(std140) uniform PS_Globals {
    vec3 tint;
    float alphaScale;
};

in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    o_color = vec4(v_color.rgb * tint, v_color.a * alphaScale);
}
